// Makes the host string table a library that the linker keeps: binaries that link
// it refer to this symbol (host/strings/keep.cpp), so the table is loaded with them.
extern "C" {
__attribute__((visibility("default"))) int ox_host_strings_anchor = 1;
}
