// The result table's Load through the host's object streams: a table that
// loads saves back the bytes it loaded.
#include <cstdint>
#include <vector>

#include "graph/CTabulatedData.h"
#include "host/services/ObjectStream.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<BYTE> bytes(data, data + size);
  auto* table = new GUILib::CTabulatedData(0x10002);
  table->AddRef();
  host::ObjectInStream* in = host::ObjectInStream::Create(bytes);
  const HRESULT hr = table->Load(in);
  const std::size_t used = bytes.size() - in->Remaining();
  in->Release();
  if (SUCCEEDED(hr)) {
    host::ObjectOutStream* out = host::ObjectOutStream::Create();
    FUZZ_CHECK(SUCCEEDED(table->Save(out)));
    FUZZ_CHECK(out->Bytes() == std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(used)));
    out->Release();
  }
  table->Release();
  return 0;
}
