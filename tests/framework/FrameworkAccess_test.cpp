// Framework access keeps process-wide state that nothing resets (the caches, the
// one-time OLE and loading steps), so every scenario runs in a fresh child
// process. The child writes what the stand-ins recorded as lines "@ key=value";
// the lines written at exit come after the module's own unload steps.
#include "framework/FrameworkAccess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/framework/FrameworkChild.h"

namespace {

using fwtest::Report;
using fwtest::Reported;

// ---- child scenarios ------------------------------------------------------------

void PresentScenario() {
  fwtest::CountingFramework* framework = fwtest::RegisterCountingFramework();
  fwtest::ReportLoaderEventsAtExit();

  IClassObjectRegistry* first = WYKCOM::GetClassObjectRegistry();
  IClassObjectRegistry* second = WYKCOM::GetClassObjectRegistry();
  INUXIdRegistry* ids = GetIdRegistry();
  INUXEventService* events = GetEventService();
  INUXMessageDispatcher* dispatcher = GetMessageDispatcher();
  Report("registry", first == static_cast<IClassObjectRegistry*>(framework) && second == first);
  Report("ids", ids == static_cast<INUXIdRegistry*>(framework));
  Report("events", events == static_cast<INUXEventService*>(framework));
  Report("dispatcher", dispatcher == static_cast<INUXMessageDispatcher*>(framework));
  Report("registry-fetches", framework->Fetches(uuidof<IClassObjectRegistry>()));
  Report("references", framework->References());
  // The framework is there; an interface it lacks is simply not offered.
  Report("host", WYKCOM::GetHostApplication() == nullptr ? "null" : "set");
  Report("loads", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load));
  Report("ole-by-module", fwtest::OleHeldByOthers());
}

void AbsentScenario() {
  fwtest::UseFrameworkLibrary(OX_NUX_LIBRARY);
  setenv("OX_NUX_REPORT", "1", 1);  // the library tells on stderr how it was detached
  fwtest::ReportLoaderEventsAtExit();

  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  Report("registry", registry != nullptr);
  Report("loads", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load));
  Report("load-name", fwtest::LastLoadName());
  Report("ole-by-module", fwtest::OleHeldByOthers());
  // The second accessor finds the framework at once.
  INUXIdRegistry* ids = GetIdRegistry();
  Report("ids", ids != nullptr);
  Report("loads-after-second", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load));
}

void OleAlreadyScenario() {
  fwtest::UseFrameworkLibrary(OX_NUX_LIBRARY);
  HRESULT own = OleInitialize(nullptr);
  fwtest::ReportLoaderEventsAtExit();
  Report("own-ole", own == S_OK);
  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  Report("registry", registry != nullptr);
  Report("loads", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load));
  OleUninitialize();
}

void FatalScenario(const char* library) {
  fwtest::UseFrameworkLibrary(library);
  win32::testhooks::SetMessageBoxObserver([](const win32::testhooks::MessageBoxCall& call) {
    Report("box-owner", call.owner == nullptr ? "null" : "set");
    Report("box-caption", fwtest::Narrow(call.caption));
    Report("box-text", fwtest::Narrow(call.text));
    Report("box-flags", int(call.flags));
  });
  WYKCOM::GetClassObjectRegistry();
  Report("survived", true);
}

void LoadFailsScenario() {
  fwtest::UseFrameworkLibrary(OX_FLAKY_LIBRARY);
  setenv("OX_FLAKY_FRAMEWORK_RESULT", "8007000E", 1);
  IClassObjectRegistry* failed = WYKCOM::GetClassObjectRegistry();
  Report("first", failed == nullptr ? "null" : "set");
  Report("events-after-failure", fwtest::EventSummary());
  unsetenv("OX_FLAKY_FRAMEWORK_RESULT");
  IClassObjectRegistry* retried = WYKCOM::GetClassObjectRegistry();
  Report("second", retried == nullptr ? "null" : "set");
  Report("loads", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load));
}

const fwtest::Scenario kScenarios[] = {
    {"present", PresentScenario},
    {"absent", AbsentScenario},
    {"ole-already", OleAlreadyScenario},
    {"no-entry", [] { FatalScenario(OX_NO_ENTRY_LIBRARY); }},
    {"missing", [] { FatalScenario("/nonexistent/folder/libnux.so"); }},
    {"load-fails", LoadFailsScenario},
};

TEST(FrameworkAccessChild, Run) { fwtest::RunScenarioIfChild(kScenarios); }

// ---- the parent's side --------------------------------------------------------

oxtest::ChildResult Child(const char* scenario) { return oxtest::RunInFreshProcess("FrameworkAccessChild.Run", scenario); }

TEST(FrameworkAccess, WithTheFrameworkPresentNothingIsLoaded) {
  oxtest::ChildResult r = Child("present");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["registry"], "1");
  EXPECT_EQ(got["ids"], "1");
  EXPECT_EQ(got["events"], "1");
  EXPECT_EQ(got["dispatcher"], "1");
  EXPECT_EQ(got["registry-fetches"], "1");  // the second call used the cache
  EXPECT_EQ(got["references"], "1");        // COM's own: the caches hold none
  EXPECT_EQ(got["host"], "null");
  EXPECT_EQ(got["loads"], "0");
  EXPECT_EQ(got["ole-by-module"], "0");
  // No shutdown step: at exit nothing is revoked, freed or uninitialised.
  EXPECT_EQ(got["exit-events"], "");
  EXPECT_EQ(got["exit-framework-registered"], "1");
  EXPECT_EQ(got["exit-ole-balanced"], "1");
}

TEST(FrameworkAccess, AbsentFrameworkIsLoadedBesideTheExecutable) {
  oxtest::ChildResult r = Child("absent");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["registry"], "1");
  EXPECT_EQ(got["loads"], "1");
  EXPECT_EQ(got["load-name"], fwtest::Narrow(fwtest::ExecutableFolder() + L"/Nux.dll"));
  EXPECT_EQ(got["ole-by-module"], "1");
  EXPECT_EQ(got["ids"], "1");
  EXPECT_EQ(got["loads-after-second"], "1");
  // At unload: the class object is revoked before the library is freed (a
  // release after the unload would have crashed the child), OLE is balanced and
  // a later accessor call answers null without loading again.
  EXPECT_EQ(got["exit-framework-registered"], "0");
  EXPECT_EQ(got["exit-events"], "Free:libnux.so Unload:libnux.so");
  EXPECT_NE(r.err.find("nux: detach\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("detach while registered"), std::string::npos) << r.err;
  EXPECT_EQ(got["exit-ole-balanced"], "1");
  EXPECT_EQ(got["exit-accessor"], "null");
  EXPECT_EQ(got["exit-loads"], "0");
}

// OleInitialize answering S_FALSE means OLE is already there: loading goes on.
TEST(FrameworkAccess, OleAlreadyInitialisedOnTheThread) {
  oxtest::ChildResult r = Child("ole-already");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["own-ole"], "1");
  EXPECT_EQ(got["registry"], "1");
  EXPECT_EQ(got["loads"], "1");
  EXPECT_EQ(got["exit-ole-balanced"], "1");
  EXPECT_EQ(got["exit-framework-registered"], "0");
  EXPECT_EQ(r.err.find("WYKBOOTLOG"), std::string::npos) << r.err;
}

TEST(FrameworkAccess, LibraryWithoutEntryOrMissingEndsTheProcess) {
  const std::string path = fwtest::Narrow(fwtest::ExecutableFolder() + L"/Nux.dll");
  for (const char* scenario : {"no-entry", "missing"}) {
    SCOPED_TRACE(scenario);
    oxtest::ChildResult r = Child(scenario);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 255) << r.out << r.err;
    auto got = Reported(r.out);
    EXPECT_EQ(got["box-owner"], "null");
    EXPECT_EQ(got["box-caption"], "Tarvik load failed");
    EXPECT_EQ(got["box-text"], "Tarvik failed to load " + path);
    EXPECT_EQ(got["box-flags"], "0");
    EXPECT_EQ(got.count("survived"), 0u);
  }
}

// A failing DllGetClassObject must not escape the accessor (it would end the
// host during static construction): the accessor answers null, the library is
// freed again, and the next call loads it anew.
TEST(FrameworkAccess, FailedLoadAnswersNullAndIsTriedAgain) {
  oxtest::ChildResult r = Child("load-fails");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["first"], "null");
  EXPECT_EQ(got["events-after-failure"], "Load:Nux.dll Free:liboxflakyframework.so Unload:liboxflakyframework.so");
  EXPECT_EQ(got["second"], "set");
  EXPECT_EQ(got["loads"], "2");
  EXPECT_NE(r.err.find("WYKBOOTLOG: XHResult: 0x8007000E"), std::string::npos) << r.err;
}

}  // namespace
