// The build report the library gives the host application as it is loaded.
#include <gtest/gtest.h>

#include "host/services/host_application.h"
#include "tests/module/LoadedModule.h"

using modtest::LoadedModule;

namespace {

class BuildReport : public LoadedModule {
 protected:
  void SetUp() override { ASSERT_EQ(host.Register(), S_OK); }
  void TearDown() override {
    Unload();
    host.Revoke();
  }
  host::HostApplication host;
};

// The library's own version block: 2.0.0.1, "2.0.0.1 Final".
TEST_F(BuildReport, AFinalBuildIsReportedInAnInteractiveSession) {
  host.SetMode(0, 0);
  Load();
  ASSERT_EQ(host.BuildNotes().size(), 1u);
  EXPECT_EQ(host.BuildNotes()[0], L"Oxavent gas-exchange analysis 2.0.0.1 Final");
}

TEST_F(BuildReport, NothingIsReportedInAnotherMode) {
  host.SetMode(2, 0);
  Load();
  EXPECT_TRUE(host.BuildNotes().empty());
}

}  // namespace
