// The framework's progress factory and copy service. The indicators show
// nothing; they record what they are told. IHostProgressLog (a host-side
// interface of the factory) reads the record and sets a cancel.
#pragma once

#include "platform/host/IProgress.h"

struct IHostProgressLog : IUnknown {
  // Indicators made, percentages set and Prepare calls of the copy service, so far.
  virtual int STDMETHODCALLTYPE IndicatorCount() = 0;
  virtual int STDMETHODCALLTYPE PercentCount() = 0;
  // The i-th percentage set (of all indicators), -1 out of range.
  virtual int STDMETHODCALLTYPE Percent(int index) = 0;
  virtual int STDMETHODCALLTYPE CopyPrepareCount() = 0;
  // From the next indicator on, SetPercent answers "cancelled" once it reaches
  // percent (-1: never).
  virtual void STDMETHODCALLTYPE CancelAt(int percent) = 0;
  // Forgets the record and the cancel.
  virtual void STDMETHODCALLTYPE Reset() = 0;

 protected:
  ~IHostProgressLog() = default;
};
OX_DECLARE_IID(IHostProgressLog, "{A4D2E6F1-7C38-4B5A-9E0D-2F61B8C7D934}");

namespace nux {

IProgressFactory* ProgressFactory();
ICopyService* CopyService();

}  // namespace nux
