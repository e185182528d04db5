// The text forms of automation messages: splitting a value text, argument type
// codes, and the command and description lines written to a recording sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/InterfacePtr.h"
#include "framework/FrameworkIds.h"
#include "framework/MsgIdMessageClassObject.h"
#include "tests/framework/NuxHooks.h"

namespace {

std::wstring Std(const WYK::String& s) { return std::wstring(s.CStr(), std::size_t(s.GetLength())); }

// Splits at commas with double braces as the brackets and copies the tokens to standard strings,
// so that whole lists can be compared.
std::vector<std::wstring> Split(const wchar_t* text) {
  std::vector<std::wstring> out;
  for (const WYK::String& t : WYK::SplitBracketed(text, L"{{", L"}}", L",")) out.push_back(Std(t));
  return out;
}

TEST(SplitBracketed, Tokens) {
  struct Case {
    const wchar_t* text;
    std::vector<std::wstring> tokens;
  } cases[] = {
      {L"", {}},
      {L"a", {L"a"}},
      {L"a,{{b,c}},d", {L"a", L"b, c", L"d"}},
      {L"a,b,", {L"a", L"b", L""}},
      {L",", {L"", L""}},
      {L"{{x,y,z}}", {L"x, y, z"}},
      {L"{{b}},c", {L"{{b}}", L"c"}},  // its first comma is outside the brackets
      {L"string,Name,\"v\"", {L"string", L"Name", L"\"v\""}},
  };
  // Commas inside brackets do not split, but come back with a space after them: "a,{{b,c}},d"
  // gives "a", "b, c" and "d". A trailing comma yields an empty last token, while an empty text
  // yields no token at all.
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.tokens) << std::wstring(c.text).size();
}

TEST(ArgumentTypeCode, ByLowercasedName) {
  struct Case {
    const wchar_t* type;
    LONG code;
  } cases[] = {{L"string", 2}, {L"String", 2}, {L"SAFEARRAY", 3}, {L"rect", 4},
               {L"bool", 5},   {L"nuxid", 0},  {L"", 0},         {L"strings", 0}};
  // Case is ignored but the whole name has to match, so "String" gives 2 and "strings" falls to 0,
  // the code for unknown types.
  for (const Case& c : cases) EXPECT_EQ(WYK::ArgumentTypeCode(c.type), c.code) << c.code;
}

// A sink that writes down every call; builders can be withheld.
class RecordingSink final : public INUXTextSink {
 public:
  std::vector<std::wstring> calls;
  std::wstring target = L"Doc";
  bool commandBuilder = true;
  bool valueBuilder = true;
  HRESULT targetResult = S_OK;
  HRESULT beginResult = S_OK;
  // Goes up in each builder's constructor and down in its destructor. A test that reads 0 at the
  // end has shown that the code released every builder it was given.
  int live = 0;  // builders not yet released

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The sinks are local variables of the tests, so the counts are fixed and Release never deletes.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE WriteLine(const wchar_t* text, DWORD flags) override {
    calls.push_back(L"line " + std::to_wstring(flags) + L" " + text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE WriteDescriptionLine(const wchar_t* text, DWORD) override {
    calls.push_back(L"desc " + std::wstring(text));
    return S_OK;
  }
  // A withheld builder is reported twice over, by a null pointer and by E_NOTIMPL, so callers that
  // test either one see the failure.
  HRESULT STDMETHODCALLTYPE CreateCommandBuilder(DWORD, INUXCommandBuilder** out) override {
    *out = commandBuilder ? new Command(*this) : nullptr;
    return *out ? S_OK : E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateArrayBuilder(DWORD, INUXArrayBuilder** out) override {
    *out = new Array(*this);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CreateValueBuilder(DWORD, INUXValueBuilder** out) override {
    *out = valueBuilder ? new Value(*this) : nullptr;
    return *out ? S_OK : E_NOTIMPL;
  }
  // The text is handed out even when targetResult is not S_OK. The extra AddRef is the caller's
  // reference; without it the string would go away with the local t.
  HRESULT STDMETHODCALLTYPE GetTargetText(DWORD, IWYKString** text) override {
    WYK::String t(target);
    *text = t.Rep();
    (*text)->AddRef();
    return targetResult;
  }

 private:
  // Null strings read as empty, so a missing argument shows up in the recorded text instead of
  // crashing the test.
  static std::wstring T(IWYKString* s) { return s ? std::wstring(s->GetChars(), std::size_t(s->Length())) : L""; }
  static HRESULT Out(const std::wstring& text, IWYKString** out) {
    WYK::String t(text);
    *out = t.Rep();
    (*out)->AddRef();
    return S_OK;
  }
  // Shared reference counting for the three builders. Each starts with one reference, which
  // belongs to the caller of the Create method, and deletes itself when the count reaches 0. It
  // keeps a reference to the sink, so the sink must outlive its builders.
  template <class I>
  struct Counted : I {
    explicit Counted(RecordingSink& s) : sink(s) { ++sink.live; }
    virtual ~Counted() { --sink.live; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
    ULONG STDMETHODCALLTYPE Release() override {
      // The count is kept in a local because the member no longer exists once the object has
      // deleted itself.
      LONG n = --refs;
      if (n == 0) delete this;
      return ULONG(n);
    }
    RecordingSink& sink;
    LONG refs = 1;
  };
  struct Command : Counted<INUXCommandBuilder> {
    using Counted::Counted;
    HRESULT STDMETHODCALLTYPE Begin(IWYKString* target, IWYKString* name) override {
      text = T(target) + L"." + T(name);
      return sink.beginResult;
    }
    HRESULT STDMETHODCALLTYPE AddArgument(IWYKString* name, IWYKString* value, LONG type) override {
      // Arguments are recorded as [name|value|type], which lets one string comparison check their
      // order, their texts and their type codes.
      text += L" [" + T(name) + L"|" + T(value) + L"|" + std::to_wstring(type) + L"]";
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetText(IWYKString** out) override { return Out(text, out); }
    std::wstring text;
  };
  struct Array : Counted<INUXArrayBuilder> {
    using Counted::Counted;
    HRESULT STDMETHODCALLTYPE Begin(IWYKString* name) override {
      decl = T(name) + L"=";
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddElement(IWYKString* e) override {
      decl += L"<" + T(e) + L">";
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** out) override { return Out(decl, out); }
    // A fixed name, so the tests can see that the command refers to an array by the name its
    // builder reports and not by the argument's own name.
    HRESULT STDMETHODCALLTYPE GetVariableName(IWYKString** out) override { return Out(L"arr", out); }
    std::wstring decl;
  };
  struct Value : Counted<INUXValueBuilder> {
    using Counted::Counted;
    HRESULT STDMETHODCALLTYPE Declare(IWYKString* var, IWYKString* value, LONG type) override {
      decl = T(var) + L":=" + T(value) + L"/" + std::to_wstring(type);
      return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** out) override { return Out(decl, out); }
    std::wstring decl;
  };
};

TEST(CommandText, ArgumentsWithTheAutomationReplacements) {
  RecordingSink sink;
  // The text is read as triples of type, name and value. In the name "a;b" the semicolon becomes a
  // comma; in the value "x;;y;z" the doubled one becomes a comma and the single one stays, giving
  // "x,y;z". The type NUXId is not in the type table, so the second argument is passed with code
  // 0.
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"String,a;b,x;;y;z,NUXId,ViewType,\"v\"", &sink, 7), S_OK);
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0], L"line 7 Doc.Cmd [a,b|x,y;z|2] [ViewType|\"v\"|0]");
  EXPECT_EQ(sink.live, 0);
}

// Four tokens do not divide into triples, so no line is written. The builder has already been
// started by then, which is why the result is the S_FALSE that Begin returned, and it still has to
// be released.
TEST(CommandText, NotWholeTriplesWriteNothing) {
  RecordingSink sink;
  sink.beginResult = S_FALSE;
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"a,b,c,d", &sink, 0), S_FALSE);  // Begin's answer
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(sink.live, 0);
}

// The three cases return different results: a missing target gives back the sink's own S_FALSE, a
// missing builder counts as success although the sink said E_NOTIMPL, and a null sink is E_FAIL.
// Nothing is written in either of the first two.
TEST(CommandText, WithoutTargetOrBuilderNothingIsWritten) {
  RecordingSink noTarget;
  noTarget.target = L"";
  noTarget.targetResult = S_FALSE;
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"", &noTarget, 0), S_FALSE);
  EXPECT_TRUE(noTarget.calls.empty());

  RecordingSink noBuilder;
  noBuilder.commandBuilder = false;
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"", &noBuilder, 0), S_OK);
  EXPECT_TRUE(noBuilder.calls.empty());

  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"", nullptr, 0), E_FAIL);
}

TEST(CommandText, ArraysSwitchToTheBlockForm) {
  RecordingSink sink;
  // One array argument is enough to give every argument a declaration line of its own, written
  // ahead of the command. The empty element in {{1,,3}} becomes 0. "Title text" is declared under
  // the variable name "Title", cut at the space, with the string code 2. The command then names
  // that variable with code 1, while the array keeps its own code 3.
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"safearray,Points,{{1,,3}},string,Title text,t", &sink, 1), S_OK);
  const std::vector<std::wstring> expected = {
      L"line 536870913 ' Begin Cmd\n",  // flags | 0x20000000
      L"line 1 Points=<1><0><3>",
      L"line 1 Title:=t/2",
      L"line 1 Doc.Cmd [Points|arr|3] [Title text|Title|1]",
      L"line 1 ' End Cmd\n\n",
  };
  EXPECT_EQ(sink.calls, expected);
  EXPECT_EQ(sink.live, 0);
}

TEST(CommandText, BlockFormWithoutCommentsOrValueBuilder) {
  RecordingSink sink;
  sink.valueBuilder = false;
  // The flag 0x10000000, 268435456 in decimal, drops the Begin and End comment lines and is still
  // passed on with each line. Without a value builder the Flag argument cannot be declared, so it
  // is missing from the command too, and the array argument is written as usual.
  EXPECT_EQ(WYK::WriteCommandText(L"Cmd", L"rect,R,{{1,2,3,4}},bool,Flag,1", &sink, 0x10000000), S_OK);
  const std::vector<std::wstring> expected = {
      L"line 268435456 R=<1><2><3><4>",
      L"line 268435456 Doc.Cmd [R|arr|4]",
  };
  EXPECT_EQ(sink.calls, expected);
}

TEST(Description, NameDescriptionAndParameters) {
  RecordingSink sink;
  // Only the names of the triples are listed, one to a line, with a comma after all but the last.
  // The name "a;b" is shown as "a,b", so its line ends in "a,b,". Later names are indented to
  // stand under the first.
  EXPECT_EQ(WYK::WriteDescription(L"Cmd", L"Does it", L"string,a;b,x,bool,c,1", &sink, 0), S_OK);
  const std::vector<std::wstring> expected = {
      L"desc Name:        Cmd",
      L"desc Description: Does it",
      L"desc Parameters:  a,b,",
      L"desc              c",
  };
  EXPECT_EQ(sink.calls, expected);

  // Without a command name nothing is written, even though a description is given.
  RecordingSink unnamed;
  EXPECT_EQ(WYK::WriteDescription(L"", L"Does it", L"", &unnamed, 0), S_OK);
  EXPECT_TRUE(unnamed.calls.empty());
  RecordingSink plain;
  WYK::WriteDescription(L"Cmd", L"", L"a,b", &plain, 0);  // two tokens: no parameter lines
  EXPECT_EQ(plain.calls, std::vector<std::wstring>{L"desc Name:        Cmd"});
}

// A class made while the registry gives no class number still gets its id
// once the registry answers, for GetId and for the messages it makes.
constexpr GUID kLateIds = win32::GuidFromString("{6F1C0001-0000-4000-8000-00000000A101}");

// The object is built while the next class number request is set to be refused, so its id cannot
// be settled in the constructor. GetId reports S_OK in both states; only the value 0 tells a
// caller that there is no id yet.
TEST(MessageClassId, TakenWhenNeeded) {
  nuxtest::Library();
  nuxtest::RefuseClassNumbers(1);
  auto* object =
      new WYK::MsgIdMessageClassObject<MsgIdClass<&kLateIds, 7>>(L"Late", L"Group", L"", 0, 0, WYK::String());
  DWORD id = 1;
  EXPECT_EQ(object->GetId(&id), S_OK);
  EXPECT_EQ(id, 0u);  // refused once: no id yet
  // The class number fills the high 16 bits and the 7 from the MsgIdClass the low 16.
  const DWORD expected = DWORD(nuxtest::ClassNumberOf(kLateIds)) << 16 | 7;
  EXPECT_EQ(object->GetId(&id), S_OK);
  EXPECT_EQ(id, expected);
  DISPPARAMS none{};
  ReleaseInterfacePtr<IMessage> message;
  ASSERT_EQ(object->CreateMessage(0, &none, message.Out()), S_OK);
  DWORD messageId = 0;
  message->GetId(&messageId);
  EXPECT_EQ(messageId, expected);
  object->Orphan();
}

}  // namespace
