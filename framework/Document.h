// The module's document base: a COM object that implements the host's custom
// document and aggregates the framework's inner document, which answers every
// interface the module does not implement itself.
#pragma once

#include "foundation/InterfacePtr.h"
#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "framework/EventHandlerT.h"
#include "platform/host/NUXDocuments.h"

// Refused even when the inner document would answer it.
inline constexpr IID kNUXRefusedDocumentIID = win32::GuidFromString("{C60D5F9C-196E-4750-9450-251C268422D2}");

class NUXDocument : public ICustomDocument2, public NUXEventHandlerT<1>, public WYK::ComObjectBody {
 public:
  // parent: the host document (may be null); classObject: the class object that
  // makes the document (held). Count 0: the creator takes the first reference.
  NUXDocument(IUnknown* parent, IUnknown* classObject, DWORD flags);
  ~NUXDocument() override;

  // IUnknown: the document answers IUnknown itself; its own interfaces, then a
  // derived class's (FindOwnInterface), then the inner document's.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return AddRefObject(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseObject(); }

  // ICustomDocument2
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE GetBoolProperty(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE Detach() override;
  HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) override;
  HRESULT STDMETHODCALLTYPE GetParentService(IParentDocumentService** service) override;
  HRESULT STDMETHODCALLTYPE Reserved7(DWORD* first, DWORD* second) override;
  // A rep of the module's own layout is shared, any other copied.
  HRESULT STDMETHODCALLTYPE SetTitle(IWYKString* title) override;
  HRESULT STDMETHODCALLTYPE GetTitle(IWYKString** title) override;
  HRESULT STDMETHODCALLTYPE GetIntProperty(LONG* value) override;
  HRESULT STDMETHODCALLTYPE SetIntProperty(LONG value) override;
  HRESULT STDMETHODCALLTYPE Reserved12() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved13() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved14() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved15() override { return S_OK; }

  // The inner document first, then the own table.
  HRESULT STDMETHODCALLTYPE Subscribe(ISubject* subject) override;
  HRESULT STDMETHODCALLTYPE OnEvent(ISubject* subject, DWORD eventId, DWORD flags, void* data) override;
  // The own table and the listeners; failing them, the inner document.
  LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) override;

  // The inner document's interfaces, each queried once and kept without a
  // reference; null without an inner document.
  IMessageHandler* GetHostMessageHandler();
  IObserver* GetHostObserver();
  ISubject* GetHostSubject();
  IDocument* GetHostDocument();
  // Announces an event to the document's observers through the inner subject.
  HRESULT NotifyObservers(DWORD eventId, void* data);

  // The host document given at creation (borrowed); null without one and after Detach.
  IDocument* GetParentDocument() const { return m_parentDocument; }
  IUnknown* GetClassObject() const { return m_classObject.Get(); }
  IDocClass* GetDocClass() const { return m_docClass.Get(); }
  IUnknown* GetInner() const { return m_inner.Get(); }
  const WYK::String& GetTitleText() const { return m_title; }

 protected:
  // ICustomDocument2 (and ICustomDocument), IMessageHandler (and
  // ISimpleMessageHandler), INUXCommandHandler and IObserver; a derived class
  // adds its own with FindOwnInterface, searched before the inner document's.
  void* FindInterface(REFIID riid) override;
  IUnknown* InnerObject() const override { return m_inner.Get(); }

  ReleaseInterfacePtr<IUnknown> m_inner;  // the aggregated inner document
  DWORD m_flags;
  LONG m_intProperty = 0;
  WYK::String m_title;
  WYK::String m_name;
  IMessageHandler* m_hostMessageHandler = nullptr;
  IObserver* m_hostObserver = nullptr;
  ISubject* m_hostSubject = nullptr;
  IDocument* m_hostDocument = nullptr;
  IParentDocumentService* m_parentService = nullptr;  // no reference
  IDocument* m_parentDocument = nullptr;              // no reference
  ReleaseInterfacePtr<IUnknown> m_classObject;
  ReleaseInterfacePtr<IDocClass> m_docClass;

 private:
  template <class I>
  I* InnerInterface(I*& cache);
};
