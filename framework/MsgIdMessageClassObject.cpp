/*
 * Converts between automation arguments, framework messages and command text. CreateMessage turns
 * the one optional argument into an id through the registry and has the message builder make the
 * message. MessageToText goes the other way: ValueText gives comma-separated triples,
 * WriteCommandText splits them and feeds them to builders that the sink creates, then writes the
 * finished text to the sink. Strings that arrive as IWYKString pointers go through Received, which
 * takes over their reference.
 */
#include "framework/MsgIdMessageClassObject.h"

#include <cwctype>
#include <string>

#include "foundation/InterfacePtr.h"
#include "foundation/StringStream.h"
#include "foundation/XWYK.h"
#include "framework/BstrOut.h"
#include "framework/ComEntry.h"
#include "framework/FrameworkServices.h"
#include "platform/win32/return_if_failed.h"

namespace WYK {

namespace {

std::wstring Std(const String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

// Takes over a string received with one reference (null: empty).
String Received(IWYKString* rep) {
  String s;
  if (rep) s.Attach(rep);
  return s;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty: it would match at every position and the loop
// would not end.
void ReplaceAll(std::wstring& s, const std::wstring& from, const std::wstring& to) {
  for (std::size_t p = s.find(from); p != std::wstring::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = wchar_t(std::towlower(wint_t(c)));
  return s;
}

// A comma lies inside brackets when the last open before it is not closed before it.
bool InsideBrackets(const std::wstring& text, std::size_t comma, const std::wstring& open, const std::wstring& close) {
  // The search for the open bracket starts where one would end right at the comma. In "{{1,2}},x"
  // the comma at 3 finds the open at 0 and the close at 5, which ends at 7, behind the comma:
  // inside. For the comma at 7 the close ends at 7, not behind it: outside.
  if (open.empty() || comma < open.size()) return false;
  std::size_t o = text.rfind(open, comma - open.size());
  if (o == std::wstring::npos) return false;
  std::size_t c = close.empty() ? std::wstring::npos : text.find(close, o + open.size());
  return c == std::wstring::npos || c + close.size() > comma;
}

struct Argument {
  std::wstring type;
  std::wstring name;
  std::wstring value;
  LONG code = 0;
};

// The triples of a value text with the automation replacements made; false
// when the tokens are not whole triples.
bool Triples(const String& valueText, std::vector<Argument>& out) {
  std::vector<String> tokens = SplitBracketed(valueText, L"{{", L"}}", L",");
  // Empty text gives no tokens, which counts as whole: the result is true with no arguments.
  if (tokens.size() % 3 != 0) return false;
  for (std::size_t i = 0; i < tokens.size(); i += 3) {
    Argument a;
    a.type = Lower(Std(tokens[i]));
    a.name = Std(tokens[i + 1]);
    a.value = Std(tokens[i + 2]);
    // Commas separate tokens, so a name carries its own as ";" and a value as ";;". They are
    // restored only after the split, or they would split the token. A single ";" in a value stays.
    ReplaceAll(a.name, L";", L",");
    ReplaceAll(a.value, L";;", L",");
    a.code = ArgumentTypeCode(String(a.type));
    out.push_back(std::move(a));
  }
  return true;
}

HRESULT WriteLine(INUXTextSink* sink, const std::wstring& text, DWORD flags) {
  return sink->WriteLine(String(text).CStr(), flags);
}

HRESULT AddArgument(INUXCommandBuilder* builder, const std::wstring& name, const std::wstring& value, LONG code) {
  return builder->AddArgument(String(name).Rep(), String(value).Rep(), code);
}

// The call's result goes out by reference because WriteCommandText returns it when it writes
// nothing.
String TargetText(INUXTextSink* sink, HRESULT& result) {
  IWYKString* rep = nullptr;
  result = sink->GetTargetText(0, &rep);
  return Received(rep);
}

HRESULT WriteBlockCommand(const String& name, const String& target, const String& valueText, INUXTextSink* sink,
                          DWORD flags) {
  const bool comments = !(flags & kNUXTextNoBlockComments);
  HRESULT result = S_OK;
  if (comments) result = WriteLine(sink, L"' Begin " + Std(name) + L"\n", flags | kNUXTextCommentLine);

  ReleaseInterfacePtr<INUXCommandBuilder> command;
  sink->CreateCommandBuilder(0, command.Out());
  if (!command) return result;
  command->Begin(target.Rep(), name.Rep());
  std::vector<Argument> arguments;
  // The answer can be ignored: WriteCommandText comes here only after the same text gave whole
  // triples.
  Triples(valueText, arguments);
  for (const Argument& a : arguments) {
    if (a.code == kNUXArgSafeArray || a.code == kNUXArgRect) {
      std::wstring value = a.value;
      // A value with one element, such as {{5}}, leaves the split with its brackets on, since no
      // comma lies inside them; they are taken off here.
      ReplaceAll(value, L"{{", L"");
      ReplaceAll(value, L"}}", L"");
      ReleaseInterfacePtr<INUXArrayBuilder> array;
      sink->CreateArrayBuilder(0, array.Out());
      if (!array) continue;
      array->Begin(String(a.name).Rep());
      std::size_t p = 0;
      while (true) {
        std::size_t comma = value.find(L',', p);
        std::wstring element = value.substr(p, comma == std::wstring::npos ? std::wstring::npos : comma - p);
        // An element of blanks alone becomes empty here and is then written as 0: "1, , 3" gives
        // 1, 0 and 3, and an empty value gives the single element 0.
        element.erase(0, element.find_first_not_of(L' '));  // the split joined the parts with ", "
        array->AddElement(String(element.empty() ? std::wstring(L"0") : element).Rep());
        if (comma == std::wstring::npos) break;
        p = comma + 1;
      }
      IWYKString* declaration = nullptr;
      array->GetDeclaration(&declaration);
      // The declaration goes to the sink now, ahead of the command line written after the loop,
      // which refers to the variable by name.
      result = sink->WriteLine(Received(declaration).CStr(), flags);
      IWYKString* variable = nullptr;
      array->GetVariableName(&variable);
      command->AddArgument(String(a.name).Rep(), Received(variable).Rep(), a.code);
    } else {
      ReleaseInterfacePtr<INUXValueBuilder> builder;
      sink->CreateValueBuilder(0, builder.Out());
      if (!builder) continue;
      // The variable is named by the argument name up to its first blank, or by all of it when
      // there is none. The command then gets this variable in place of the value, hence
      // kNUXArgVariable and not the argument's own code.
      std::wstring variable = a.name.substr(0, a.name.find(L' '));
      builder->Declare(String(variable).Rep(), String(a.value).Rep(), a.code);
      IWYKString* declaration = nullptr;
      builder->GetDeclaration(&declaration);
      result = sink->WriteLine(Received(declaration).CStr(), flags);
      AddArgument(command.Get(), a.name, variable, kNUXArgVariable);
    }
  }
  IWYKString* text = nullptr;
  command->GetText(&text);
  result = sink->WriteLine(Received(text).CStr(), flags);
  if (comments) result = WriteLine(sink, L"' End " + Std(name) + L"\n\n", flags);
  return result;
}

}  // namespace

// Traced on "rect,R,{{1,2}}": "rect" and "R" are plain tokens. The third segment is "{{1" and its
// comma lies inside brackets, so the token starts as "1", takes the next part "2}}" without its
// close, and ends as "1, 2".
std::vector<String> SplitBracketed(const String& text, const String& open, const String& close,
                                   const String& separator) {
  std::vector<String> tokens;
  const std::wstring t = Std(text), o = Std(open), c = Std(close), sep = Std(separator);
  if (t.empty() || sep.empty()) {
    if (!t.empty()) tokens.emplace_back(t);
    return tokens;
  }
  auto next = [&](std::size_t from) { return t.find(sep, from); };
  auto segment = [&](std::size_t from, std::size_t to) {
    return t.substr(from, to == std::wstring::npos ? std::wstring::npos : to - from);
  };
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = next(pos);
    std::wstring seg = segment(pos, comma);
    if (!o.empty() && seg.compare(0, o.size(), o) == 0 && comma != std::wstring::npos &&
        InsideBrackets(t, comma, o, c)) {
      std::wstring token = seg.substr(o.size());
      // Each step moves to the next comma, so on leaving the loop comma is the first one outside
      // the brackets, or npos; the outer loop goes on from there.
      while (comma != std::wstring::npos && InsideBrackets(t, comma, o, c)) {
        pos = comma + sep.size();
        comma = next(pos);
        std::wstring part = segment(pos, comma);
        std::size_t closeAt = c.empty() ? std::wstring::npos : part.find(c);
        if (closeAt != std::wstring::npos) part.erase(closeAt, c.size());
        token += L", " + part;
      }
      tokens.emplace_back(token);
    } else {
      tokens.emplace_back(seg);
    }
    // Tested after the token is stored, so text ending in a separator yields a last empty token:
    // "a," gives "a" and "". Triples with an empty value at the end rely on this.
    if (comma == std::wstring::npos) break;
    pos = comma + sep.size();
  }
  return tokens;
}

LONG ArgumentTypeCode(const String& type) {
  const std::wstring t = Lower(Std(type));
  if (t == L"string") return kNUXArgString;
  if (t == L"safearray") return kNUXArgSafeArray;
  if (t == L"rect") return kNUXArgRect;
  if (t == L"bool") return kNUXArgBool;
  return kNUXArgOther;
}

HRESULT WriteCommandText(const String& name, const String& valueText, INUXTextSink* sink, DWORD flags) {
  if (!sink) return E_FAIL;
  HRESULT result = S_OK;
  String target = TargetText(sink, result);
  // Without a command name or a target nothing is written, and the caller gets the result of
  // asking for the target.
  if (name.IsEmpty() || target.IsEmpty()) return result;

  std::vector<Argument> arguments;
  bool whole = Triples(valueText, arguments);
  if (whole) {
    // A single safearray or rect moves the whole command to the block form, as such a value is
    // passed through a variable declared on a line of its own.
    for (const Argument& a : arguments)
      if (a.code == kNUXArgSafeArray || a.code == kNUXArgRect)
        return WriteBlockCommand(name, target, valueText, sink, flags);
  }

  ReleaseInterfacePtr<INUXCommandBuilder> builder;
  sink->CreateCommandBuilder(0, builder.Out());
  if (!builder) return result;
  result = builder->Begin(target.Rep(), name.Rep());
  // Tokens that are not whole triples end here with the result of Begin, and no line is written.
  if (!whole) return result;
  for (const Argument& a : arguments) AddArgument(builder.Get(), a.name, a.value, a.code);
  IWYKString* text = nullptr;
  builder->GetText(&text);
  return sink->WriteLine(Received(text).CStr(), flags);
}

HRESULT WriteDescription(const String& name, const String& description, const String& parameterText,
                         INUXTextSink* sink, DWORD flags) {
  if (!sink || name.IsEmpty()) return S_OK;
  // Each label is padded to 13 columns, the width of the indent that later parameters get below.
  HRESULT result = sink->WriteDescriptionLine(String(L"Name:        " + Std(name)).CStr(), flags);
  if (!description.IsEmpty())
    result = sink->WriteDescriptionLine(String(L"Description: " + Std(description)).CStr(), flags);
  if (parameterText.IsEmpty()) return result;
  std::vector<String> tokens = SplitBracketed(parameterText, L"{{", L"}}", L",");
  if (tokens.size() % 3 != 0) return result;
  for (std::size_t i = 0; i < tokens.size(); i += 3) {
    // Only the middle token of each triple, the name, is shown. "string,A,,bool,B," gives
    // "Parameters:  A," and then B under A, without a comma.
    std::wstring argument = Std(tokens[i + 1]);
    ReplaceAll(argument, L";", L",");
    std::wstring line = (i == 0 ? L"Parameters:  " : std::wstring(13, L' ')) + argument;
    if (i + 3 < tokens.size()) line += L",";
    result = sink->WriteDescriptionLine(String(line).CStr(), flags);
  }
  return result;
}

HRESULT FnDefaultGetMessageValueObj::Get(const DISPPARAMS* params, OptionalMessageValue& result) {
  result = OptionalMessageValue();
  if (!params || params->cNamedArgs != 0 || params->cArgs > 1) return DISP_E_BADPARAMCOUNT;
  // No argument is valid when params itself is given: the value stays absent and the message can
  // still be built.
  if (params->cArgs == 0) return S_OK;
  if (!params->rgvarg) return E_INVALIDARG;

  // The copy is cleared on every way out.
  struct VariantHolder {
    VARIANT v;
    VariantHolder() { VariantInit(&v); }
    ~VariantHolder() { VariantClear(&v); }
  } copy;
  HRESULT hr = VariantCopy(&copy.v, &params->rgvarg[0]);
  if (FAILED(hr)) throw XWYK(hr);
  if (copy.v.vt != VT_BSTR) {
    // The fixed locale keeps the text of numbers and dates independent of the user's settings.
    // Converting in place is allowed.
    hr = VariantChangeTypeEx(&copy.v, &copy.v, 1033, 0, VT_BSTR);
    if (FAILED(hr)) throw XWYK(hr);
  }
  // A null BSTR is a valid empty string, for which SysStringLen answers 0.
  String text(copy.v.bstrVal ? copy.v.bstrVal : L"", int(SysStringLen(copy.v.bstrVal)));
  DWORD value = 0;
  if (INUXIdRegistry* registry = GetIdRegistry()) {
    if (FAILED(registry->TextToId(0, text.Rep(), &value))) value = 0;
  }
  // Text the registry does not know, or a missing registry, still counts as a given value: 0 with
  // the present flag, packed as 0x100000000.
  result.value = value;
  result.present = true;
  return S_OK;
}

// The result is one whole triple whose type has no code of its own, so WriteCommandText uses the
// plain form. If the registry gives no text, the value is a pair of quotes with nothing between.
// Messages without a view type give empty text, hence a command without arguments.
String FnDefaultGetTextValueObj::Get(IMessage* message, DWORD messageFlags) {
  if (!message || !(messageFlags & kNUXMsgNamesViewType)) return String();
  ReleaseInterfacePtr<IViewTypeMessage> viewTypeMessage;
  if (FAILED(message->QueryInterface(uuidof<IViewTypeMessage>(), reinterpret_cast<void**>(viewTypeMessage.Out()))) ||
      !viewTypeMessage)
    return String();
  DWORD viewType = 0;
  viewTypeMessage->GetViewType(&viewType);
  String typeText;
  if (INUXIdRegistry* registry = GetIdRegistry()) {
    IWYKString* rep = nullptr;
    if (SUCCEEDED(registry->IdToText(0, viewType, &rep))) typeText = Received(rep);
    else if (rep) rep->Release();
  }
  Automation::ClassicOStringStream os;
  os << L"NUXId" << L"," << L"ViewType" << L"," << L"\"" << typeText << L"\"";
  return os.str();
}

void MsgIdMessageClassObjectBase::Orphan() {
  // The flag must be set before the pair below, since MayDelete reads it when the count drops to
  // zero. The pair provides such a drop even when nobody holds a reference. Nothing may touch the
  // object afterwards.
  m_orphaned.store(true);
  AddRef();
  Release();  // deletes it unless someone else holds it
}

// S_OK does not promise a usable id: it is 0 while the registry gives no class number.
HRESULT MsgIdMessageClassObjectBase::GetId(DWORD* id) {
  if (!id) return E_POINTER;
  *id = MessageId();
  return S_OK;
}

HRESULT MsgIdMessageClassObjectBase::GetName(BSTR* name) {
  return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_name, name); });
}

HRESULT MsgIdMessageClassObjectBase::GetGroup(BSTR* group) {
  return WYKCOM::GuardHResult([&] { return WYKCOM::StringToBstrOut(m_group, group); });
}

// Hands out the object's own string representation with a reference added for the caller, not a
// copy.
HRESULT MsgIdMessageClassObjectBase::GetDescription(IWYKString** description) {
  if (!description) return E_POINTER;
  *description = m_description.Rep();
  (*description)->AddRef();
  return S_OK;
}

HRESULT MsgIdMessageClassObjectBase::IsAutomatable(VARIANT_BOOL* answer) {
  if (!answer) return E_POINTER;
  *answer = VARIANT_TRUE;
  return S_OK;
}

HRESULT MsgIdMessageClassObjectBase::IsRecordable(VARIANT_BOOL* answer) {
  if (!answer) return E_POINTER;
  *answer = VARIANT_TRUE;
  return S_OK;
}

HRESULT MsgIdMessageClassObjectBase::CreateMessage(DWORD, DISPPARAMS* params, IMessage** message) {
  if (!message) return E_POINTER;
  *message = nullptr;
  return WYKCOM::GuardHResult([&]() -> HRESULT {
    OptionalMessageValue value;
    OX_RETURN_IF_FAILED(MessageValue(params, value));
    INUXMessageBuilder* builder = GetMessageBuilder();
    if (!builder) return E_FAIL;
    ReleaseInterfacePtr<IMessage> made;
    OX_RETURN_IF_FAILED(builder->CreateMessage(MessageId(), m_messageFlags, value.Packed(), 0, nullptr, made.Out()));
    // A builder that reports success but makes no message counts as a failure. Until Detach the
    // smart pointer owns the message, so each earlier return releases it.
    if (!made) return E_FAIL;
    *message = made.Detach();
    return S_OK;
  });
}

HRESULT MsgIdMessageClassObjectBase::MessageToText(DWORD, IMessage* message, INUXTextSink* sink, DWORD flags) {
  if (!sink) return E_FAIL;
  return WYKCOM::GuardHResult([&] { return WriteCommandText(m_name, ValueText(message), sink, flags); });
}

HRESULT MsgIdMessageClassObjectBase::ClassToText(DWORD, INUXTextSink* sink, DWORD flags) {
  if (!sink) return E_FAIL;
  return WYKCOM::GuardHResult([&]() -> HRESULT {
    // A parameter text is written just as it stands, without splitting; otherwise the command is
    // written without arguments.
    if (!m_parameterText.IsEmpty()) return sink->WriteLine(m_parameterText.CStr(), flags);
    return WriteCommandText(m_name, String(), sink, flags);
  });
}

// The empty parameter text leaves out the parameter lines. A null sink answers S_OK here, where
// the two methods above answer E_FAIL.
HRESULT MsgIdMessageClassObjectBase::Describe(DWORD, INUXTextSink* sink, DWORD flags) {
  return WYKCOM::GuardHResult([&] { return WriteDescription(m_name, m_description, String(), sink, flags); });
}

}  // namespace WYK
