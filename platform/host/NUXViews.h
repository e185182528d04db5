// Views of host documents: the view class objects an extension registers, the
// views they make, and the client window the host gives each view.
#pragma once

#include "platform/host/IEnumInterface.h"
#include "platform/host/NUXDocuments.h"
#include "platform/win32/windef.h"

struct IDocViewClass;

// The host's frame around one view.
struct IHostClientWindow : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;

 protected:
  ~IHostClientWindow() = default;
};
OX_DECLARE_IID(IHostClientWindow, "{165E5213-D987-11D1-B2F2-00600894D72A}");

// The view's side of the client window.
struct IClientWindow : IUnknown {
  // Borrows the client; *window receives the view's window.
  virtual HRESULT STDMETHODCALLTYPE AttachClientWindow(IHostClientWindow* client, HWND* window) = 0;
  virtual HRESULT STDMETHODCALLTYPE DetachClientWindow() = 0;
  virtual HRESULT STDMETHODCALLTYPE ClientWindowNotify() = 0;
  // Adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetClientWindow(IHostClientWindow** client) = 0;

 protected:
  ~IClientWindow() = default;
};
OX_DECLARE_IID(IClientWindow, "{165E5214-D987-11D1-B2F2-00600894D72A}");

struct IView : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryClose(VARIANT_BOOL* canClose) = 0;
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;

 protected:
  ~IView() = default;
};
OX_DECLARE_IID(IView, "{165E5215-D987-11D1-B2F2-00600894D72A}");

struct IDocView : IView {
  virtual HRESULT STDMETHODCALLTYPE SetIdPart1(int part) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIdPart1(int* part) = 0;
  // Low 32 bits: the class id; high: (id part 2 << 16) | (id part 1 & 0xFFFF).
  virtual HRESULT STDMETHODCALLTYPE GetViewId(ULONGLONG* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE Activate() = 0;
  // Both add a reference.
  virtual HRESULT STDMETHODCALLTYPE GetViewClass(IDocViewClass** cls) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDocument(IDocument** document) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryExtension(void** result) = 0;

 protected:
  ~IDocView() = default;
};
OX_DECLARE_IID(IDocView, "{165E5216-D987-11D1-B2F2-00600894D72A}");

struct IDocView2 : IDocView {
  virtual HRESULT STDMETHODCALLTYPE GetIdPart2(int* part) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIdPart2(int part) = 0;

 protected:
  ~IDocView2() = default;
};
OX_DECLARE_IID(IDocView2, "{165E5217-D987-11D1-B2F2-00600894D72A}");

struct IViewClass : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassId(int* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* text) = 0;
  // S_OK for the class's category, else S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* text) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetModuleInstance(HINSTANCE* instance) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFlags(int* flags) = 0;
  // The host has registered the class object.
  virtual HRESULT STDMETHODCALLTYPE OnRegistered() = 0;

 protected:
  ~IViewClass() = default;
};
OX_DECLARE_IID(IViewClass, "{165E5218-D987-11D1-B2F2-00600894D72A}");

struct IDocViewClass : IViewClass {
  // *view receives a new view of the document with one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateView(IUnknown* reserved, IDocument* document, IDocView** view) = 0;
  // The interfaces a document must offer for this view.
  virtual HRESULT STDMETHODCALLTYPE EnumRequiredInterfaces(IEnumInterface** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE IncrementOpenWindows(IDocView* view) = 0;
  virtual HRESULT STDMETHODCALLTYPE DecrementOpenWindows(IDocView* view) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOpenWindowCount(IUnknown* reserved, int* count) = 0;

 protected:
  ~IDocViewClass() = default;
};
OX_DECLARE_IID(IDocViewClass, "{165E5219-D987-11D1-B2F2-00600894D72A}");

// The framework's inner object of a view class.
struct IInnerViewClass : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ClassRegistered() = 0;
  virtual HRESULT STDMETHODCALLTYPE ViewActivated(IDocView* view) = 0;

 protected:
  ~IInnerViewClass() = default;
};
OX_DECLARE_IID(IInnerViewClass, "{165E5211-D987-11D1-B2F2-00600894D72A}");

// Messages asking the host to open (or show) and to close views of a view class.
inline constexpr DWORD kShowViewMsg = 0x80010000;
inline constexpr DWORD kCloseViewMsg = 0x80010001;

// The payload of the view messages: its kind says how the view class id is held.
inline constexpr DWORD kNUXPayloadViewClassId = 4;     // value: the id, 32 bits
inline constexpr DWORD kNUXPayloadViewClassId64 = 20;  // value: the id as a 64-bit number
struct NUXViewMessagePayload {
  DWORD kind;
  DWORD reserved;
  ULONGLONG value;
};
