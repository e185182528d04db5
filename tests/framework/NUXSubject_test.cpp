// Subjects whose observers the framework's event service holds.
#include <gtest/gtest.h>

#include <vector>

#include "NuxHooks.h"
#include "framework/NUXSubject.h"
#include "tests/framework/FrameworkChild.h"

namespace {

// An object that is an event source through the subject base; it never
// deletes itself.
class Source final : public NUXSubject {
 public:
  // Both interfaces share one pointer, and no reference is added because the counts below are
  // constants.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = (iid == uuidof<IUnknown>() || iid == uuidof<ISubject>()) ? static_cast<ISubject*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  // The object lives on the stack and its scope decides its lifetime, so the count is a fixed
  // number that never reaches zero.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
};

// Subscribes to the ids it is given and writes down every event it hears.
class Listener final : public IObserver {
 public:
  explicit Listener(std::vector<DWORD> ids) : ids_(std::move(ids)) {}
  struct Heard {
    ISubject* subject;
    DWORD id;
    DWORD flags;
    void* data;
  };
  std::vector<Heard> heard;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = (iid == uuidof<IUnknown>() || iid == uuidof<IObserver>()) ? static_cast<IObserver*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override {
    // The tests call only Attach, so attaching is what leads here. The flags value 4 is arbitrary
    // to the listener and comes back with each event, where the test checks it.
    for (DWORD id : ids_) subject->RegisterEvent(this, id, 4);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD id, DWORD flags, void* data) override {
    heard.push_back({subject, id, flags, data});
    return S_OK;
  }

 private:
  std::vector<DWORD> ids_;
};

TEST(NUXSubject, ObserversHearTheEventsTheyRegistered) {
  nuxtest::Library();
  // Records are counted for the whole framework, not per subject, so the checks compare with this
  // starting number instead of zero.
  const int before = nuxtest::ObserverRecords();
  Source source;
  Listener both({7, 9}), seven({7});
  EXPECT_EQ(source.Attach(&both), S_OK);
  EXPECT_EQ(source.Attach(&seven), S_OK);
  EXPECT_EQ(nuxtest::ObserverRecords(), before + 2);

  int payload = 0;
  EXPECT_EQ(source.Notify(9, &payload), S_OK);
  EXPECT_EQ(source.Notify(7, nullptr), S_OK);
  EXPECT_EQ(source.Notify(8, nullptr), S_FALSE) << "the service's answer: nobody registered 8";
  ASSERT_EQ(both.heard.size(), 2u);
  EXPECT_EQ(both.heard[0].subject, static_cast<ISubject*>(&source));
  EXPECT_EQ(both.heard[0].id, 9u);
  EXPECT_EQ(both.heard[0].flags, 4u);
  EXPECT_EQ(both.heard[0].data, &payload);
  EXPECT_EQ(both.heard[1].id, 7u);
  ASSERT_EQ(seven.heard.size(), 1u);

  EXPECT_EQ(source.Detach(&both), S_OK);
  // Detaching an observer that is no longer attached is answered with S_FALSE, not with an error.
  EXPECT_EQ(source.Detach(&both), S_FALSE);
  // Only the detached listener had registered 9, so its list must stay at the two events heard
  // earlier.
  source.Notify(9, nullptr);
  EXPECT_EQ(both.heard.size(), 2u);
  EXPECT_EQ(source.RegisterEvent(&both, 9, 0), E_INVALIDARG) << "not attached any more";
  EXPECT_EQ(source.Detach(&seven), S_OK);
  EXPECT_EQ(nuxtest::ObserverRecords(), before);
}

TEST(NUXSubject, GoingSubjectLeavesNothingBehind) {
  nuxtest::Library();
  const int before = nuxtest::ObserverRecords();
  // Declared outside the block so that it outlives the subject; the observer is never detached,
  // and the subject's destructor has to drop the record.
  Listener listener({1});
  {
    Source source;
    source.Attach(&listener);
    EXPECT_EQ(nuxtest::ObserverRecords(), before + 1);
  }
  EXPECT_EQ(nuxtest::ObserverRecords(), before);
  // Another subject made where the first one was hears nothing of its observers.
  Source next;
  // S_FALSE is the answer when nobody registered the id, so the registration for 1 went away with
  // the first subject.
  EXPECT_EQ(next.Notify(1, nullptr), S_FALSE);
  EXPECT_TRUE(listener.heard.empty());
}

// With no framework there, a subject goes without loading one (a missing
// framework library would end the process).
void NoFrameworkScenario() {
  // Must come before the subject is made: from here on, an attempt to load the framework would
  // fail and be counted.
  fwtest::UseFrameworkLibrary("/nonexistent/libnux.so");
  { Source source; }
  // Failed loads are added to successful ones, so a mere attempt already makes the number differ
  // from 0.
  fwtest::Report("loads", fwtest::CountEvents(win32::testhooks::LoaderEvent::Load) +
                      fwtest::CountEvents(win32::testhooks::LoaderEvent::LoadFailed));
  // Reached only if destroying the subject did not end the process.
  fwtest::Report("survived", 1);
}

const fwtest::Scenario kScenarios[] = {{"no-framework", NoFrameworkScenario}};

TEST(NUXSubjectChild, Run) { fwtest::RunScenarioIfChild(kScenarios); }

TEST(NUXSubject, GoesWithoutLoadingTheFramework) {
  // The other tests here load the framework into their own process, where a subject would find it
  // already present; only a new process can show the case without it.
  oxtest::ChildResult r = oxtest::RunInFreshProcess("NUXSubjectChild.Run", "no-framework");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = fwtest::Reported(r.out);
  EXPECT_EQ(got["survived"], "1");
  EXPECT_EQ(got["loads"], "0");
}

}  // namespace
