// The table view's exports: the clipboard copy, the CSV file and the data pad.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>

#include "foundation/LocaleInfo.h"
#include "framework/FrameworkAccess.h"
#include "framework/FrameworkIds.h"
#include "platform/host/IDataPad.h"
#include "platform/host/IProgress.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/codepage.h"
#include "platform/win32/commdlg.h"
#include "platform/win32/input.h"
#include "platform/win32/messagebox.h"
#include "tableview/TVF_TableView.h"

using TVF_Grid::GridIndex;

namespace {

// The registry is asked once per process, and a failed lookup is remembered as well, so later
// copies simply run without the service. The mutex covers both the first fetch and the read of the
// cached pointer.
ICopyService* CopyService() {
  static std::mutex lock;
  static ICopyService* service = nullptr;  // cached without a reference
  static bool fetched = false;
  std::lock_guard<std::mutex> guard(lock);
  if (!fetched) {
    fetched = true;
    if (IClassObjectRegistry* registry = WYKCOM::GetClassObjectRegistry()) {
      if (SUCCEEDED(registry->GetService(kCopyServiceId, uuidof<ICopyService>(), reinterpret_cast<void**>(&service))) &&
          service)
        service->Release();  // the framework keeps it for the life of the process
      else
        service = nullptr;
    }
  }
  return service;
}

// Shows the wait cursor while it lives, the arrow after.
class WaitCursor {
 public:
  WaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
  ~WaitCursor() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Handles wchar_t of 16 or 32 bits: two halves of a surrogate pair are joined first, then the code
// point is written in one to four bytes. For example D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600, written as F0 9F 98 80.
std::string Utf8(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = std::uint32_t(text[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {  // a 16-bit pair
      const std::uint32_t low = std::uint32_t(text[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // A surrogate still present here had no partner. It becomes the replacement character, as does
    // a value past the Unicode range, so the output stays valid UTF-8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The path in the file system's encoding (UTF-8 here).
std::string NarrowPath(const std::wstring& path) { return Utf8(path); }

}  // namespace

// A selection in either grid limits the text to selected rows, so a grid without one adds nothing.
// Only when neither has a selection are both written whole, the second just while it is shown.
// Both grids must exist by now.
WYK::String TVF_TableView::GetText(const WYK::String& separator, bool quoting) {
  std::wostringstream first, second;
  const GridIndex none{};
  const bool mainSelected = main_->Selection().Range().IsValid();
  const bool secondSelected = second_->Selection().Range().IsValid();
  auto write = [&](TVF_Renderer* r, std::wostringstream& out, const GridIndex& a, const GridIndex& b) {
    if (r) r->WriteText(out, a, b, exportLeadingColumn_, exportHeader_, separator, quoting);
  };
  if (mainSelected) {
    const auto& s = main_->Selection().Range();
    write(mainRenderer_, first, s.firstRow, s.endRow);
  }
  if (secondSelected) {
    const auto& s = second_->Selection().Range();
    write(secondRenderer_, second, s.firstRow, s.endRow);
  }
  if (!mainSelected && !secondSelected) {
    write(mainRenderer_, first, none, none);
    if (showSecondGrid_) write(secondRenderer_, second, none, none);
  }
  std::wstring text = first.str();
  const std::wstring more = second.str();
  // The grids write to separate streams so that this line feed is added only when the second one
  // produced text. As grid lines already end in CR LF, it shows as an empty line between the two
  // tables.
  if (!more.empty()) text += L"\n" + more;
  return WYK::String(text);
}

// Every path returns true, including the one where the clipboard cannot be opened and the user is
// told by a message box.
bool TVF_TableView::OnCopy() {
  WaitCursor wait;
  if (ICopyService* service = CopyService()) service->Prepare(0);
  // The text is built before the clipboard is held.
  const WYK::String text = GetText(WYK::String(L"\t"));
  if (!OpenClipboard(GetHandle())) {
    MessageBoxW(GetHandle(), L"Unable to copy to clipboard at present", L"Error", MB_OK);
    return true;
  }
  // Emptying the clipboard makes this window its owner, which has to happen before data is placed
  // on it.
  EmptyClipboard();
  // The size is in bytes and includes the terminating null that CF_UNICODETEXT needs: five
  // characters of two bytes take (5 + 1) * 2 = 12.
  const SIZE_T bytes = (SIZE_T(text.GetLength()) + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(block)) {
      std::memcpy(p, text.CStr(), bytes);
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
      // only a refused block is still ours.
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return true;
}

// A null path asks the user for one. Cancelling the dialog or giving an empty path returns E_FAIL
// without a message, while a failed write also shows one.
HRESULT TVF_TableView::ExportCsv(IWYKString* pathText) {
  std::wstring path;
  if (pathText) {
    WYK::String p;
    p.CopyFrom(pathText);
    path = p.CStr();
  } else {
    // The dialog reads this buffer as the proposed file name, so it has to start out empty rather
    // than uninitialised.
    wchar_t file[256] = {};
    // The filter list must end in two nulls: one is written out, the other is the literal's own
    // terminator.
    static const wchar_t filter[] = L"CSV (Comma delimited) (*.csv)\0*.csv\0";
    OPENFILENAMEW info{};
    info.lStructSize = sizeof info;
    info.hwndOwner = GetHandle();
    info.lpstrFilter = filter;
    info.nFilterIndex = 1;
    info.lpstrFile = file;
    info.nMaxFile = 256;
    // The host's current folder stays as it is.
    info.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    info.lpstrTitle = L"Export to CSV file";
    info.lpstrInitialDir = L".";
    info.lpstrDefExt = L"csv";
    if (GetSaveFileNameW(&info)) path = file;
  }
  if (path.empty()) return E_FAIL;
  // The locale's list separator is used because spreadsheets split a CSV by it, for example a
  // semicolon where the comma is the decimal sign. Quoting is switched on here, unlike for the
  // clipboard.
  const WYK::String text = GetText(WYK::String(LocaleInfo::Get().listSeparator), true);
  // The leading three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
  // the encoding.
  const std::string bytes = "\xEF\xBB\xBF" + Utf8(std::wstring(text.CStr(), std::size_t(text.GetLength())));
  // Binary mode keeps the CR LF line ends as they are; text mode on Windows would turn them into
  // CR CR LF.
  std::FILE* file = std::fopen(NarrowPath(path).c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered data may reach the disk only on closing, so a failure here counts as a failed write.
  // The file is closed even when fwrite came up short.
  if (file && std::fclose(file) != 0) written = false;
  if (!written) {
    const std::wstring message = L"Unable to write the file \"" + path + L"\".";
    MessageBoxW(GetHandle(), message.c_str(), L"Error", MB_OK | MB_ICONERROR);
    return E_FAIL;
  }
  return S_OK;
}

// Goes from the context to the host's document object, asks that for the data pad service and then
// for its interface. A step that fails yields a null pointer, so callers have one test to make.
ReleaseInterfacePtr<IDataPad> TVF_TableView::FindDataPad() const {
  ReleaseInterfacePtr<IDataPad> pad;
  auto owner = HostDocumentObject();
  ReleaseInterfacePtr<IHostDocumentObject> document;
  if (owner)
    owner->QueryInterface(uuidof<IHostDocumentObject>(), reinterpret_cast<void**>(document.Out()));
  const DWORD id = HostIdClass<&kHostDataPadFamily, 0>::Get();
  if (!document || !id) return pad;
  ReleaseInterfacePtr<IUnknown> service;
  if (FAILED(document->GetDocumentService(id, 1, service.Out())) || !service) return pad;
  service->QueryInterface(uuidof<IDataPad>(), reinterpret_cast<void**>(pad.Out()));
  return pad;
}

// Follows the same selection rules as GetText. S_OK lets the next grid be added; any other result
// stops the export and is returned. A missing pad also returns S_FALSE, so the messages below test
// the pad before they read S_FALSE as a full one.
HRESULT TVF_TableView::ExportToDataPad() {
  auto pad = FindDataPad();
  HRESULT hr = S_FALSE;
  if (pad) {
    const GridIndex none{};
    auto add = [&](TVF_Renderer* r, const GridIndex& a, const GridIndex& b) -> HRESULT {
      return r ? r->AddToDataPad(pad.Get(), a, b, exportLeadingColumn_, exportHeader_) : S_OK;
    };
    const bool mainSelected = main_->Selection().Range().IsValid();
    hr = S_OK;
    if (mainSelected) {
      const auto& s = main_->Selection().Range();
      hr = add(mainRenderer_, s.firstRow, s.endRow);
    }
    // The whole-table branch below needs both selections to be absent: with rows selected only in
    // the main grid, neither branch runs and the second grid is left out.
    if (hr == S_OK && second_->Selection().Range().IsValid()) {
      const auto& s = second_->Selection().Range();
      hr = add(secondRenderer_, s.firstRow, s.endRow);
    } else if (hr == S_OK && !mainSelected) {
      hr = add(mainRenderer_, none, none);
      if (hr == S_OK && showSecondGrid_) hr = add(secondRenderer_, none, none);
    }
  }
  if (!pad)
    MessageBoxW(GetHandle(), L"There is no data pad to add the table to.", L"Add to Data Pad", MB_OK | MB_ICONERROR);
  else if (hr == S_FALSE)
    MessageBoxW(GetHandle(), L"The data pad has no more free rows; the table was not added in full.",
                L"Add to Data Pad", MB_OK | MB_ICONERROR);
  else if (hr == E_OUTOFMEMORY)
    MessageBoxW(GetHandle(), L"There is not enough memory to add the table to the data pad.", L"Add to Data Pad",
                MB_OK | MB_ICONERROR);
  return hr;
}
