/*
 * Loads its template from the library module, wraps two of its controls, and fills and places the
 * window once it exists.
 */
#include "controls/DialogSettingsWarningDlg.h"

#include "controls/LibraryModule.h"
#include "controls/WorkArea.h"
#include "platform/win32/icons.h"

namespace WYKControls {
namespace {
constexpr int kIconId = 1001;
constexpr int kMarkId = 1002;
constexpr int kMarkBitmap = 201;
}  // namespace

DialogSettingsWarningDlg::DialogSettingsWarningDlg(OWL::TWindow* parent)
    : WYK::DialogBase(parent, L"INVALIDSETTINGSDLG", &WYK::LibraryModule()),
      m_icon(new OWL::TStatic(this, kIconId)),
      m_mark(new BitmapWindow(this, kMarkId, new OWL::TBitmap(WYK::LibraryModule(), MAKEINTRESOURCEW(kMarkBitmap)))) {}

// The dialog owns both wrappers, which go before the base class is destroyed.
DialogSettingsWarningDlg::~DialogSettingsWarningDlg() {
  delete m_icon;
  delete m_mark;
}

void DialogSettingsWarningDlg::SetupWindow() {
  WYK::DialogBase::SetupWindow();
  SetCaption(L"Sovrena");
  // An icon loaded with a null instance is shared by the system and must not be destroyed.
  m_icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_HAND)));
  RECT rect{};
  GetWindowRect(rect);
  RECT placed = CentreOnWorkArea(rect);
  MoveWindow(GetHandle(), placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
}

}  // namespace WYKControls
