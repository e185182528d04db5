// The host's progress indicator while a table is exported: percentages are
// reported only when they change, a change kept per export kind for the life
// of the process; the user's cancel ends the export.
#pragma once

#include <atomic>

#include "foundation/InterfacePtr.h"
#include "foundation/WYKString.h"
#include "platform/host/IProgress.h"

// A new indicator from the framework's progress factory; null without one.
ReleaseInterfacePtr<IProgressIndicator> CreateProgressIndicator(const WYK::String& title);

class TableProgress {
 public:
  // last: the export kind's last percentage.
  TableProgress(const wchar_t* title, std::atomic<int>& last);
  // After a row: false when the user cancelled.
  bool Step(long long done, long long total);

 private:
  ReleaseInterfacePtr<IProgressIndicator> indicator_;
  std::atomic<int>& last_;
};
