// Documents and document classes of the framework: the custom document an
// extension implements, the host document it belongs to, and the factories of
// the framework's inner objects that extension objects aggregate.
#pragma once

#include "platform/host/IWYKString.h"
#include "platform/win32/oleauto.h"
#include "platform/win32/windef.h"

struct IDocView;
struct IHostServices;
struct IHostPrintService;

// Creation flag: the inner document is made for aggregation.
inline constexpr DWORD kNUXDocAggregated = 0x40000000;

// A host document as its views see it.
struct IDocument : IUnknown {
  // *canClose: the document's vote on closing the view (left as it is to agree).
  virtual HRESULT STDMETHODCALLTYPE QueryCloseView(IDocView* view, VARIANT_BOOL* canClose) = 0;
  virtual HRESULT STDMETHODCALLTYPE ViewClosed(IDocView* view) = 0;
  virtual HRESULT STDMETHODCALLTYPE ViewActivated(IDocView* view) = 0;
  // The document's window (null when it has none).
  virtual HRESULT STDMETHODCALLTYPE GetWindowHandle(HWND* window) = 0;
  // The host's services for the document; adds a reference (null when none).
  virtual HRESULT STDMETHODCALLTYPE GetHostServices(IHostServices** services) = 0;
  // The object that takes the messages the document's windows send the host
  // (it answers IMessageHandler); adds a reference, null when there is none.
  virtual HRESULT STDMETHODCALLTYPE GetMessageOwner(IUnknown** owner) = 0;
  // Asks every view of the document to redraw; the hint says what changed
  // (0xFFFF: anything).
  virtual HRESULT STDMETHODCALLTYPE UpdateAllViews(LPARAM hint) = 0;

 protected:
  ~IDocument() = default;
};
OX_DECLARE_IID(IDocument, "{CD8A64F4-48D2-11D1-8D03-00C0D1570D74}");

// What the host does for a document beyond its data: help, printing.
struct IHostServices : IUnknown {
  // Shows the topic of the help book (both borrowed for the call).
  virtual HRESULT STDMETHODCALLTYPE ShowHelp(IWYKString* help, IWYKString* topic) = 0;
  // The document's print service; adds a reference (null when none).
  virtual HRESULT STDMETHODCALLTYPE GetPrintService(IHostPrintService** service) = 0;

 protected:
  ~IHostServices() = default;
};
OX_DECLARE_IID(IHostServices, "{0E7B9C52-4D1A-4F7E-9B35-6C2A81D04F19}");

// The class object behind a document, as the framework's inner class object offers it.
struct IDocClass : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassName(BSTR* name) = 0;

 protected:
  ~IDocClass() = default;
};
OX_DECLARE_IID(IDocClass, "{CD8A64F3-48D2-11D1-8D03-00C0D1570D74}");

// The parent document's service interface (opaque to extensions).
struct IParentDocumentService : IUnknown {
 protected:
  ~IParentDocumentService() = default;
};
OX_DECLARE_IID(IParentDocumentService, "{376B4751-F226-11D2-B84E-008048C36FE8}");

// The document an extension implements. Texts out as BSTR: a BSTR already in the
// slot is freed first; an empty text is a null BSTR.
struct ICustomDocument : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoolProperty(VARIANT_BOOL* value) = 0;
  // The host is done with the document.
  virtual HRESULT STDMETHODCALLTYPE Detach() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) = 0;
  // Adds a reference; null when the parent has none.
  virtual HRESULT STDMETHODCALLTYPE GetParentService(IParentDocumentService** service) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved7(DWORD* first, DWORD* second) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetTitle(IWYKString* title) = 0;
  // Adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetTitle(IWYKString** title) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIntProperty(LONG* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIntProperty(LONG value) = 0;

 protected:
  ~ICustomDocument() = default;
};
OX_DECLARE_IID(ICustomDocument, "{6786FCE0-0F95-11D1-8CC5-00C0D1570D74}");

struct ICustomDocument2 : ICustomDocument {
  virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;

 protected:
  ~ICustomDocument2() = default;
};
OX_DECLARE_IID(ICustomDocument2, "{3B1F470C-1731-4761-916A-B75F07F9E7F8}");

// Every class object an extension registers with the framework.
struct INUXClassObject : IUnknown {
 protected:
  ~INUXClassObject() = default;
};
OX_DECLARE_IID(INUXClassObject, "{2EC7CEA3-1D34-11D2-B333-008048C36FE8}");

struct ICustomDocClass : INUXClassObject {
  virtual HRESULT STDMETHODCALLTYPE GetId(DWORD* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCategory(const GUID** category) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) = 0;
  // S_OK for the class's category, else S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE IsCategory(const GUID* category) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) = 0;
  // A new document for the parent host document; *document receives one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* reserved, IUnknown* parent, DWORD flags,
                                                   IUnknown** document) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
  // The host has registered the class object.
  virtual HRESULT STDMETHODCALLTYPE OnRegistered(IUnknown* argument) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDocumentGuid(const GUID** guid) = 0;

 protected:
  ~ICustomDocClass() = default;
};
OX_DECLARE_IID(ICustomDocClass, "{7B542011-6854-11D1-B2A7-00600894D72A}");

// Framework service 0x80000011: the framework's part of a document.
struct INUXDocumentFactory : IUnknown {
  // *inner receives the inner object's own IUnknown with one reference; with
  // aggregate set it delegates its other interfaces' IUnknown to outer.
  virtual HRESULT STDMETHODCALLTYPE CreateDocument(IUnknown* classObject, IUnknown* parent, IUnknown* outer,
                                                   DWORD aggregate, IUnknown** inner) = 0;

 protected:
  ~INUXDocumentFactory() = default;
};
OX_DECLARE_IID(INUXDocumentFactory, "{D6F52E82-B34D-11D3-80C7-005004AD3C53}");

// Framework service 0x80000012: the framework's part of a document class object.
struct INUXDocClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateClassObject(IUnknown** inner, IUnknown* outer, DWORD aggregated) = 0;

 protected:
  ~INUXDocClassFactory() = default;
};
OX_DECLARE_IID(INUXDocClassFactory, "{7B542012-6854-11D1-B2A7-00600894D72A}");

// Framework service 0x8000000F: inner objects for any outer class object.
struct IGenericClassObject : IUnknown {
  // riid must be IID_IUnknown when outer is given (the inner's own IUnknown).
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** inner) = 0;

 protected:
  ~IGenericClassObject() = default;
};
OX_DECLARE_IID(IGenericClassObject, "{5FCB46F0-0B1D-11D2-B325-008048C36FE8}");
