// Automation message classes: one static object per message that tells the
// host the message's name, group and description, builds the framework message
// from automation arguments and writes it back as a command text.
//
// No exception leaves an operation: each answers the failure as its HRESULT.
#pragma once

#include <atomic>
#include <utility>
#include <vector>

#include "foundation/SimpleUnknownImp.h"
#include "foundation/WYKString.h"
#include "framework/FrameworkAccess.h"
#include "framework/LinkedClassObject.h"
#include "platform/host/NUXAutomation.h"
#include "platform/win32/oleconv.h"

namespace WYK {

// The module's message classes, newest first, registered with the message factory.
using MessageClassList =
    LinkedClassObject<COMClassObjectAccessor<IMessageFactory, CLSID_NUXFrameWork>, IMsgIdMessageClassObject>;

// The fields every message class has.
class MsgIdMessageClassObjectRootImpl {
 protected:
  MsgIdMessageClassObjectRootImpl(const String& name, const String& group, const String& description,
                                  DWORD messageFlags, DWORD parameterCount, const String& parameterText)
      : m_name(name),
        m_group(group),
        m_description(description),
        m_messageFlags(messageFlags),
        m_parameterCount(parameterCount),
        m_parameterText(parameterText) {}

  String m_name;
  String m_group;
  String m_description;
  DWORD m_messageFlags;
  DWORD m_parameterCount;
  String m_parameterText;
};

// A message without payload fields.
struct MsgData0 {};
struct NullType {};

// The optional value of a message: {value, present}, packed for the builder as
// the value in the low and the present flag in the high 32 bits.
struct OptionalMessageValue {
  DWORD value = 0;
  bool present = false;
  ULONGLONG Packed() const { return ULONGLONG(value) | (ULONGLONG(present ? 1 : 0) << 32); }
};

// Turns the automation arguments into the message's optional value:
// DISP_E_BADPARAMCOUNT without parameters, with a named argument or with more
// than one positional one. Throws XWYK (with the call's code) when the argument
// cannot be copied or made a text.
struct FnDefaultGetMessageValueObj {
  static HRESULT Get(const DISPPARAMS* params, OptionalMessageValue& value);
};

// The value text of a message: comma-separated triples (type, argument name,
// value); a message naming a view type gives NUXId,ViewType,"<view type text>".
struct FnDefaultGetTextValueObj {
  static String Get(IMessage* message, DWORD messageFlags);
};

// The value text split at commas; a token opening with `open` whose first comma
// lies inside brackets runs to the comma after its close, its parts joined by
// ", " and the brackets left out.
std::vector<String> SplitBracketed(const String& text, const String& open, const String& close,
                                   const String& separator);

// Argument type code of a type name ("string" 2, "safearray" 3, "rect" 4,
// "bool" 5, else 0), compared after lowercasing.
LONG ArgumentTypeCode(const String& type);

// Writes the command for the value text to the sink: the plain form, or the
// block form when an argument is a safearray or a rect. Returns what the
// message class's MessageToText returns.
HRESULT WriteCommandText(const String& name, const String& valueText, INUXTextSink* sink, DWORD flags);
// The description lines of a message class, through WriteDescriptionLine.
HRESULT WriteDescription(const String& name, const String& description, const String& parameterText,
                         INUXTextSink* sink, DWORD flags);

class MsgIdMessageClassObjectBase : public ComObject<IMsgIdMessageClassObject>,
                                    public MsgIdMessageClassObjectRootImpl,
                                    public MessageClassList {
 public:
  // At the module's static destruction: deleted now when nobody holds it, else
  // at the last release (the framework may let go of its message classes only
  // after the module's statics are gone).
  void Orphan();

  HRESULT STDMETHODCALLTYPE GetId(DWORD* id) override;
  HRESULT STDMETHODCALLTYPE GetName(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE GetGroup(BSTR* group) override;
  HRESULT STDMETHODCALLTYPE GetDescription(IWYKString** description) override;
  HRESULT STDMETHODCALLTYPE IsAutomatable(VARIANT_BOOL* answer) override;
  HRESULT STDMETHODCALLTYPE IsRecordable(VARIANT_BOOL* answer) override;
  // DISP_E_BADPARAMCOUNT without arguments, with a named one or with more than
  // one; an argument that can't be copied or made a text answers that failure;
  // E_FAIL when the message builder is missing or makes no message. *message is
  // null after every failure.
  HRESULT STDMETHODCALLTYPE CreateMessage(DWORD reserved, DISPPARAMS* params, IMessage** message) override;
  HRESULT STDMETHODCALLTYPE MessageToText(DWORD reserved, IMessage* message, INUXTextSink* sink,
                                          DWORD flags) override;
  HRESULT STDMETHODCALLTYPE ClassToText(DWORD reserved, INUXTextSink* sink, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Describe(DWORD reserved, INUXTextSink* sink, DWORD flags) override;

  IMsgIdMessageClassObject* GetClassObject() override { return this; }

  const String& Name() const { return m_name; }
  DWORD MessageFlags() const { return m_messageFlags; }

 protected:
  MsgIdMessageClassObjectBase(const String& name, const String& group, const String& description,
                              DWORD messageFlags, DWORD parameterCount, const String& parameterText)
      : MsgIdMessageClassObjectRootImpl(name, group, description, messageFlags, parameterCount, parameterText) {}

  // The message's id, asked for at each use: 0 while the registry gives no
  // class number, the id once it does.
  virtual DWORD MessageId() = 0;
  virtual HRESULT MessageValue(const DISPPARAMS* params, OptionalMessageValue& value) = 0;
  virtual String ValueText(IMessage* message) = 0;

 private:
  // The count deletes the object only once it has been orphaned (see Orphan).
  bool MayDelete() const override { return m_orphaned.load(); }

  std::atomic<bool> m_orphaned{false};
};

// The process-wide object of one message class: made at static construction
// (so the objects of one file are made in the order they are defined there),
// orphaned at static destruction.
template <class T>
class StaticClassObject {
 public:
  template <class... Args>
  explicit StaticClassObject(Args&&... args) : m_object(new T(std::forward<Args>(args)...)) {}
  ~StaticClassObject() { m_object->Orphan(); }
  StaticClassObject(const StaticClassObject&) = delete;
  StaticClassObject& operator=(const StaticClassObject&) = delete;
  T* Get() const { return m_object; }

 private:
  T* m_object;
};

// The class of the message IdClass::Get().
template <class IdClass, class Data = MsgData0, class Extra = NullType,
          class GetValue = FnDefaultGetMessageValueObj, class GetText = FnDefaultGetTextValueObj>
class MsgIdMessageClassObject : public MsgIdMessageClassObjectBase {
 public:
  MsgIdMessageClassObject(const String& name, const String& group, const String& description, DWORD messageFlags,
                          DWORD parameterCount, const String& parameterText)
      : MsgIdMessageClassObjectBase(name, group, description, messageFlags, parameterCount, parameterText) {}

 protected:
  DWORD MessageId() override { return IdClass::Get(); }
  HRESULT MessageValue(const DISPPARAMS* params, OptionalMessageValue& value) override {
    return GetValue::Get(params, value);
  }
  String ValueText(IMessage* message) override { return GetText::Get(message, m_messageFlags); }
};

}  // namespace WYK
