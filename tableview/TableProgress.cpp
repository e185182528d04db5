/*
 * Shows an export's progress on the host's indicator and carries the user's cancel back to the
 * export loop. The constructor fetches the indicator through the class object registry, and Step
 * then feeds it after a row. Without an indicator, Step returns true, so the export runs on
 * unseen.
 */
#include "tableview/TableProgress.h"

#include <string>

#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"

ReleaseInterfacePtr<IProgressIndicator> CreateProgressIndicator(const WYK::String& title) {
  ReleaseInterfacePtr<IProgressIndicator> indicator;
  IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry();
  const DWORD id = HostIdClass<&kHostFrameworkServices, kProgressFactoryNumber>::Get();
  if (!registry || !id) return indicator;
  ReleaseInterfacePtr<IProgressFactory> factory;
  if (FAILED(registry->GetService(id, uuidof<IProgressFactory>(), reinterpret_cast<void**>(factory.Out()))) ||
      !factory)
    return indicator;
  WYK::String empty;
  factory->CreateIndicator(1, title.Rep(), empty.Rep(), empty.Rep(), 1, indicator.Out());
  return indicator;
}

TableProgress::TableProgress(const wchar_t* title, std::atomic<int>& last)
    : indicator_(CreateProgressIndicator(WYK::String(title))), last_(last) {}

bool TableProgress::Step(long long done, long long total) {
  if (!indicator_ || total <= 0) return true;
  // Truncates: 1 of 3 rows gives 33. The product is computed in long long, so large row counts
  // don't overflow int.
  const int percent = int(100 * done / total);
  if (percent == last_.load()) return true;
  if (indicator_->SetPercent(percent) != 0) return false;
  // Stored only once the indicator took the value, so a cancelled step leaves the earlier
  // percentage.
  last_.store(percent);
  WYK::String text((std::to_wstring(percent) + L" %").c_str());
  indicator_->SetText(text.Rep());
  return true;
}
