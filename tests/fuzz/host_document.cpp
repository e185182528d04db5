// The host document reader through the real module and framework libraries:
// every object a document holds is recreated by the module's persistence
// classes, the module's document is made and calculates over a small
// recording, and saving the loaded document twice gives the same text both
// times (and a text that reads as a document again).
//
// The host is registered and the module loaded once, for every input (loading
// and unloading per input would reset the coverage counters of the library);
// they are torn down at exit in the host program's order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/oxhost/ModuleLibrary.h"
#include "host/oxhost/Selection.h"
#include "host/oxhost/Session.h"
#include "host/services/HostDocumentFile.h"
#include "host/services/RecordingFile.h"
#include "host/services/host_application.h"
#include "platform/win32/testhooks/responder.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// The host program's objects, made in its order and destroyed in reverse:
// the module is freed before the host application's registration is revoked.
struct Host {
  host::HostApplication application;
  std::unique_ptr<oxhost::ModuleLibrary> module;
  host::RecordingFile recording;

  Host() {
    FUZZ_CHECK(SUCCEEDED(application.Register()));
    module = std::make_unique<oxhost::ModuleLibrary>(oxhost::ModuleLibrary::DefaultPath());
    module->RegisterClassObjects(static_cast<IHostApplication*>(&application));
    // Four channels in the module's units, 40 samples at 10 Hz.
    recording.channels = {{L"Flow", L"L/s"}, {L"O2", L"%O2"}, {L"CO2", L"%CO2"}, {L"Temperature", L"\u00B0C"}};
    host::RecordingFileBlock block;
    block.sampleInterval = 0.1;
    block.samples.resize(4);
    for (int i = 0; i < 40; ++i) {
      block.samples[0].push_back(-0.2f - 0.01f * float(i % 7));
      block.samples[1].push_back(16.5f + 0.02f * float(i % 5));
      block.samples[2].push_back(4.1f - 0.02f * float(i % 4));
      block.samples[3].push_back(33.0f + 0.07f * float(i % 3));
    }
    recording.blocks.push_back(block);
  }
};

Host& TheHost() {
  static Host h;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Host& h = TheHost();
  win32::testhooks::ResetResponder();  // the boxes of the last input are forgotten
  std::vector<host::StoredObject> objects;
  try {
    objects = host::ParseHostDocumentFile(std::string_view(reinterpret_cast<const char*>(data), size), "input");
  } catch (const host::HostDocumentFileError&) {
    return 0;
  }
  std::string first, second;
  {
    oxhost::Session session(*h.module, h.recording);
    try {
      session.OpenHostDocument(objects, "input");
    } catch (const host::HostDocumentFileError&) {
      return 0;  // a stream the module refuses: named with its line
    }
    session.CreateModuleDocument();
    oxhost::Selection whole;
    whole.end = h.recording.blocks[0].Length();
    session.Analyse(whole);
    first = session.SaveHostDocument();
    second = session.SaveHostDocument();
  }
  FUZZ_CHECK(first == second);
  try {
    host::ParseHostDocumentFile(first, "saved");
  } catch (const host::HostDocumentFileError& e) {
    std::fprintf(stderr, "the saved document does not read: %s\n", e.what());
    std::abort();
  }
  win32::testhooks::ResetResponder();
  return 0;
}
