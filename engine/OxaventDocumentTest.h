// The module's self-test for the host's self-test runner: one test that checks
// the gas-exchange formulas and one window worked by the processor against
// values known from a hand calculation.
#pragma once

#include "framework/UnitTestBase.h"

namespace Oxavent {

class Oxavent_Document : public UnitTestBase {
 public:
  // Count 0: the registry takes the first reference.
  Oxavent_Document() = default;

  // IUnknown and IUnitTest; anything else E_NOINTERFACE with a null pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

  // Throws UnitTestException naming the first value that does not match.
  void TestCalculations();

 protected:
  void AddTests(LONG reserved1, LONG reserved2, void* reserved3) override;
  void SetAuthor() override;
};

}  // namespace Oxavent
