// Service caches live for the process: the cases run in a fresh child process.
#include "framework/ServiceAccessor.h"

#include <gtest/gtest.h>

#include "tests/framework/FrameworkChild.h"

namespace {

using fwtest::Report;
using fwtest::Reported;

// Adds no methods; it only gives the accessor a distinct interface type, which gets its own IID
// below.
struct ITestService : IUnknown {};

// A service object that counts its references.
class TestService final : public ITestService {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  int refs = 0;
};

}  // namespace

OX_DECLARE_IID(ITestService, "{5D0C1E0A-6B7E-4C39-9E58-0B1F6A2C4D11}");

namespace {

// The scenario offers a service under the first id and nothing under the second, so one lookup
// succeeds and the other keeps failing.
constexpr NUXServiceId kOffered = 0x80000011;
constexpr NUXServiceId kMissing = 0x80000012;

void ServicesScenario() {
  fwtest::CountingFramework* framework = fwtest::RegisterCountingFramework();
  auto* service = new TestService;  // the framework keeps its services for the process
  // Stands for the framework's own reference. It must still be 1 after the lookups, which shows
  // that the cached pointer holds no reference.
  service->refs = 1;
  framework->OfferService(kOffered, service);

  // The first Get asks the framework and the second is answered from the cache, so the two cost
  // one service call.
  ITestService* first = NUXServiceAccessor<ITestService, kOffered>::Get();
  ITestService* second = NUXServiceAccessor<ITestService, kOffered>::Get();
  Report("same", first == service && second == service);
  // Read before the missing service is looked up, so that the count covers the offered service
  // alone.
  Report("calls-after-offered", framework->ServiceCalls());
  Report("service-refs", service->refs);
  Report("missing", NUXServiceAccessor<ITestService, kMissing>::Get() == nullptr ? "null" : "set");
  Report("missing-again", NUXServiceAccessor<ITestService, kMissing>::Get() == nullptr ? "null" : "set");
  Report("calls", framework->ServiceCalls());
}

const fwtest::Scenario kScenarios[] = {{"services", ServicesScenario}};

TEST(ServiceAccessorChild, Run) { fwtest::RunScenarioIfChild(kScenarios); }

TEST(ServiceAccessor, FetchedOnceWithoutAReferenceAndRetriedWhileMissing) {
  oxtest::ChildResult r = oxtest::RunInFreshProcess("ServiceAccessorChild.Run", "services");
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  auto got = Reported(r.out);
  EXPECT_EQ(got["same"], "1");
  EXPECT_EQ(got["calls-after-offered"], "1");
  EXPECT_EQ(got["service-refs"], "1");
  EXPECT_EQ(got["missing"], "null");
  EXPECT_EQ(got["missing-again"], "null");
  // One call for the offered service plus one for each of the two missing lookups makes 3: a null
  // result is not cached, so a service that turns up later can still be found.
  EXPECT_EQ(got["calls"], "3");
}

}  // namespace
