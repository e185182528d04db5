// The host's extension framework as the module sees it: the framework's class
// object (CLSID_NUXFrameWork) answers the class-object registry and the service
// interfaces. Services other than the registry's own operations are declared by
// the parts that use them; their interfaces stand here with their ids so that
// every part names the same ones.
#pragma once

#include "platform/win32/unknwn.h"
#include "platform/win32/user.h"  // SendMessage and DispatchMessage mean the same everywhere

struct IWYKString;
struct IMessage;
struct IMessageHandler;
struct ISubject;
struct IObserver;

inline constexpr CLSID CLSID_NUXFrameWork = win32::GuidFromString("{818DA440-8037-11D3-80BC-005004AD3C53}");

// Framework service numbers (0x80000011 and so on).
using NUXServiceId = DWORD;
inline constexpr NUXServiceId kNUXMessageBuilderService = 0x80000007;
inline constexpr NUXServiceId kNUXMessageCreatorService = 0x8000000A;
inline constexpr NUXServiceId kNUXGenericClassObjectService = 0x8000000F;
inline constexpr NUXServiceId kNUXDocumentFactoryService = 0x80000011;
inline constexpr NUXServiceId kNUXDocClassFactoryService = 0x80000012;
inline constexpr NUXServiceId kNUXCommandService = 0x80000013;
inline constexpr NUXServiceId kNUXClassEntryService = 0x80000014;

struct IClassObjectRegistry : IUnknown {
  // The service of that number, as the given interface; adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetService(NUXServiceId id, REFIID riid, void** ppv) = 0;
  // Takes a reference to a class object of an extension; the framework keeps it
  // until it shuts down.
  virtual HRESULT STDMETHODCALLTYPE RegisterClassObject(IUnknown* classObject) = 0;

 protected:
  ~IClassObjectRegistry() = default;
};
OX_DECLARE_IID(IClassObjectRegistry, "{3CAD4551-2F23-11D1-8CE9-00C0D1570D74}");

// Holds the observers of every subject: which observer is attached to which
// subject and which event ids it registered for.
struct INUXEventService : IUnknown {
  // Calls OnEvent on every observer attached to the subject that registered the id.
  virtual HRESULT STDMETHODCALLTYPE Notify(ISubject* subject, DWORD eventId, void* data) = 0;
  // Attaching holds the observer with a reference and asks it to Subscribe.
  virtual HRESULT STDMETHODCALLTYPE Attach(ISubject* subject, IObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE Detach(ISubject* subject, IObserver* observer) = 0;
  virtual HRESULT STDMETHODCALLTYPE RegisterEvent(ISubject* subject, IObserver* observer, DWORD eventId,
                                                  DWORD flags) = 0;
  // Forgets the observer on every subject (S_FALSE when it held none).
  virtual HRESULT STDMETHODCALLTYPE RemoveObserver(IObserver* observer) = 0;
  // Forgets everything it holds for the subject (S_FALSE when it held nothing).
  virtual HRESULT STDMETHODCALLTYPE RemoveSubject(ISubject* subject) = 0;

 protected:
  ~INUXEventService() = default;
};
OX_DECLARE_IID(INUXEventService, "{2B389B80-64B6-11D3-80B1-005004AD3C53}");

struct INUXMessageDispatcher : IUnknown {
  // Delivers the message to the target (its HandleMessage); S_OK when it was
  // handled, S_FALSE when not.
  virtual HRESULT STDMETHODCALLTYPE SendMessage(IMessage* message, IMessageHandler* target) = 0;

 protected:
  ~INUXMessageDispatcher() = default;
};
OX_DECLARE_IID(INUXMessageDispatcher, "{3AEB28D1-CF32-11D1-B2EC-00600894D72A}");

// Class numbers: the registry gives every GUID it is asked about a 16-bit number,
// the same one for the life of the process.
struct INUXIdRegistry : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassNumber(const GUID* guid, WORD* classNumber) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGuid(WORD classNumber, GUID* guid) = 0;
  // The number of class numbers given out.
  virtual HRESULT STDMETHODCALLTYPE GetClassCount(DWORD* count) = 0;
  // The text of an id; *text receives a new string with one reference.
  virtual HRESULT STDMETHODCALLTYPE IdToText(DWORD reserved, DWORD id, IWYKString** text) = 0;
  virtual HRESULT STDMETHODCALLTYPE TextToId(DWORD reserved, IWYKString* text, DWORD* id) = 0;

 protected:
  ~INUXIdRegistry() = default;
};
OX_DECLARE_IID(INUXIdRegistry, "{E5140871-1524-11D1-8CCE-00C0D1570D74}");

struct DISPPARAMS;
struct INUXTextSink;
struct IUnitTest;

// An automation message class: its name, group and description, messages made
// from automation arguments, and the text forms the host records and lists.
struct IMsgIdMessageClassObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetId(DWORD* id) = 0;
  // Texts as new BSTRs (null for an empty text); a BSTR in the slot is freed first.
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGroup(BSTR* group) = 0;
  // Adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetDescription(IWYKString** description) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsAutomatable(VARIANT_BOOL* answer) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsRecordable(VARIANT_BOOL* answer) = 0;
  // *message receives the new message with one reference, or null.
  virtual HRESULT STDMETHODCALLTYPE CreateMessage(DWORD reserved, DISPPARAMS* params, IMessage** message) = 0;
  virtual HRESULT STDMETHODCALLTYPE MessageToText(DWORD reserved, IMessage* message, INUXTextSink* sink,
                                                  DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE ClassToText(DWORD reserved, INUXTextSink* sink, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Describe(DWORD reserved, INUXTextSink* sink, DWORD flags) = 0;

 protected:
  ~IMsgIdMessageClassObject() = default;
};
OX_DECLARE_IID(IMsgIdMessageClassObject, "{B08F5EBD-A5F1-428D-8EF6-1543888F973F}");

struct IMessageFactory : IUnknown {
  // Takes a reference to the message class object.
  virtual HRESULT STDMETHODCALLTYPE RegisterMessageClass(LONG reserved, IMsgIdMessageClassObject* messageClass) = 0;

 protected:
  ~IMessageFactory() = default;
};
OX_DECLARE_IID(IMessageFactory, "{C7482421-F548-4440-909D-C8E9FAFEEA10}");

// The host's self-test registry: its own class and interface.
inline constexpr CLSID CLSID_UnitTestRegistry = win32::GuidFromString("{E116149C-B118-4599-B6B2-C66DD6BEA7E5}");
struct IUnitTestRegistry : IUnknown {
  // Takes a reference to the test object.
  virtual HRESULT STDMETHODCALLTYPE RegisterTest(IUnitTest* test) = 0;

 protected:
  ~IUnitTestRegistry() = default;
};
OX_DECLARE_IID(IUnitTestRegistry, "{500FCAA6-ED64-454F-A41B-6AA43047823B}");

// The framework library's entry, found by name in the loaded library.
using PFN_DLLGETCLASSOBJECT = HRESULT (*)(REFCLSID clsid, REFIID riid, void** ppv);
