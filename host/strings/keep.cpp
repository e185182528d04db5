// Compiled into every binary that links the host string table: its reference to
// the table's library keeps the linker from dropping that library as unused.
extern "C" int ox_host_strings_anchor;
namespace {
[[maybe_unused]] __attribute__((used)) int* const g_keepHostStrings = &ox_host_strings_anchor;
}
