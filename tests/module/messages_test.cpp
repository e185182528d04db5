// The automation message classes as the host's automation uses them, through
// the loaded module: texts, messages made from automation arguments, and the
// command and description texts written to the framework's text sink.
#include <gtest/gtest.h>

#include "framework/FrameworkIds.h"
#include "tests/module/LoadedModule.h"

using modtest::LoadedModule;

namespace {

// Arguments as an automation call passes them (last one first).
struct Args {
  // The VARIANTs own what they hold: Text stores an allocated BSTR, which the destructor frees
  // through VariantClear. An Args holding a text must therefore be filled in place and not copied,
  // since two copies would free the same BSTR.
  std::vector<VARIANT> values;
  std::vector<DISPID> named;
  DISPPARAMS params{};
  ~Args() {
    for (VARIANT& v : values) VariantClear(&v);
  }
  Args& Long(LONG l) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = l;
    values.push_back(v);
    return *this;
  }
  Args& Text(const wchar_t* t) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(t);
    values.push_back(v);
    return *this;
  }
  Args& Null() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_NULL;
    values.push_back(v);
    return *this;
  }
  // Names the values from the front of rgvarg: named[0] belongs to values[0]. A named value is
  // still counted in cArgs, so Long(1).Named(id) gives cArgs 1 and cNamedArgs 1, with no
  // positional argument left.
  Args& Named(DISPID id) {
    named.push_back(id);
    return *this;
  }
  // The result points into the two vectors, so call this after the last value or name is added: a
  // later push_back may move the storage. It stays valid as long as this Args does.
  DISPPARAMS* Get() {
    params.rgvarg = values.empty() ? nullptr : values.data();
    params.cArgs = UINT(values.size());
    params.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
    params.cNamedArgs = UINT(named.size());
    return &params;
  }
};

// The framework's text sink and its lines ("W|flags|text", "D|flags|text").
struct Sink {
  // Both functions are looked up by name in the framework library, so the test needs no link to
  // it. The target becomes the part before the dot in a command line: "Doc" gives
  // "Doc.OxaventCalculate". If the create function isn't found, sink stays null, which the tests
  // check before they use it.
  explicit Sink(HMODULE nux, const wchar_t* target = L"Doc") {
    auto create = reinterpret_cast<INUXTextSink* (*)(const wchar_t*)>(GetProcAddress(nux, "NuxCreateTextSink"));
    lines = reinterpret_cast<int (*)(INUXTextSink*, wchar_t*, int)>(GetProcAddress(nux, "NuxTextSinkLines"));
    sink = create ? create(target) : nullptr;
  }
  ~Sink() {
    if (sink) sink->Release();
  }
  std::wstring Lines() {
    wchar_t buffer[4096];
    lines(sink, buffer, 4096);
    return buffer;
  }
  INUXTextSink* sink = nullptr;
  int (*lines)(INUXTextSink*, wchar_t*, int) = nullptr;
};

// Registration is done before each test body, so Message(n) can find the classes. A test that has
// to change the stage beforehand uses LoadedModule directly.
class Messages : public LoadedModule {
 protected:
  void SetUp() override { LoadAndRegister(); }
};

TEST_F(Messages, EachTellsItsNameGroupAndDescription) {
  struct Case {
    DWORD n;
    const wchar_t* name;
    const wchar_t* description;
  } cases[] = {
      {0, L"OxaventCalculate", L"Perform Oxavent Calculations with current settings"},
      {1, L"OxaventShowLogView", L"Oxavent Show Log View"},
      {5, L"OxaventShowRER_TimeView", L"Oxavent Show RER_Time View"},
      {9, L"OxaventShowVol_TimeView", L"Oxavent Show Vol_Time View"},
      {11, L"OxaventCloseAllViews", L"Oxavent Close All Views"},
  };
  for (const Case& c : cases) {
    IMsgIdMessageClassObject* m = Message(c.n);
    ASSERT_NE(m, nullptr) << c.n;
    BSTR name = SysAllocString(L"left over");  // freed by the call
    BSTR group = nullptr;
    // Name starts with an allocated string and group with null, so both states an out BSTR may be
    // in are covered.
    IWYKString* description = nullptr;
    EXPECT_EQ(m->GetName(&name), S_OK);
    EXPECT_EQ(m->GetGroup(&group), S_OK);
    EXPECT_EQ(m->GetDescription(&description), S_OK);
    EXPECT_EQ(modtest::TakeBstr(name), c.name);
    EXPECT_EQ(modtest::TakeBstr(group), L"Oxavent");
    EXPECT_EQ(modtest::Text(description), c.description);
    description->Release();
    // A null out pointer isn't an error for GetName: it answers S_OK.
    EXPECT_EQ(m->GetName(nullptr), S_OK);
    // Both start as false, so VARIANT_TRUE must have been written by the calls.
    VARIANT_BOOL a = 0, b = 0;
    EXPECT_EQ(m->IsAutomatable(&a), S_OK);
    EXPECT_EQ(m->IsRecordable(&b), S_OK);
    EXPECT_EQ(a, VARIANT_TRUE);
    EXPECT_EQ(b, VARIANT_TRUE);
  }
}

// One positional argument or none is accepted. A lone named argument also leaves zero positional
// ones, yet it is refused while an empty list is accepted below, so subtracting the named count
// from cArgs is not a sufficient check.
TEST_F(Messages, WrongArgumentCountsMakeNoMessage) {
  IMsgIdMessageClassObject* m = Message(0);
  ASSERT_NE(m, nullptr);
  struct Case {
    const char* what;
    Args args;
    bool nullParams;
  };
  Case cases[3];
  cases[0].what = "no parameters";
  cases[0].nullParams = true;
  cases[1].what = "a named argument alone";
  cases[1].args.Long(1).Named(DISPID_PROPERTYPUT);
  cases[1].nullParams = false;
  cases[2].what = "two positional arguments";
  cases[2].args.Long(1).Long(2);
  cases[2].nullParams = false;
  for (Case& c : cases) {
    IMessage* message = reinterpret_cast<IMessage*>(this);  // must come back null
    EXPECT_EQ(m->CreateMessage(0, c.nullParams ? nullptr : c.args.Get(), &message), DISP_E_BADPARAMCOUNT) << c.what;
    EXPECT_EQ(message, nullptr) << c.what;
  }
}

TEST_F(Messages, NoArgumentGivesAMessageWithoutValue) {
  IMsgIdMessageClassObject* m = Message(10);
  ASSERT_NE(m, nullptr);
  Args none;
  IMessage* message = nullptr;
  ASSERT_EQ(m->CreateMessage(0, none.Get(), &message), S_OK);
  ASSERT_NE(message, nullptr);
  // The value and present flag start at 1, so a present of 0 must come from GetValue. The value
  // isn't checked, because it means nothing when none is present.
  DWORD id = 0, classId = 0, value = 1, present = 1;
  message->GetId(&id);
  m->GetId(&classId);
  message->GetValue(&value, &present);
  EXPECT_EQ(id, classId);
  EXPECT_EQ(present, 0u);
  message->Release();
}

// The argument reaches the id registry as a text; the registry's answer is the value.
TEST_F(Messages, TheArgumentBecomesAnIdThroughItsText) {
  IMsgIdMessageClassObject* m = Message(1);
  ASSERT_NE(m, nullptr);
  // An id has the class number in its high word and the number within the class in its low word:
  // class number 0x12 with 7 would be 0x00120007. The class number is known only after
  // registration.
  const DWORD viewId = DWORD(ClassNumberOf(GUID_OxaventViewObj)) << 16 | 7;
  IWYKString* viewText = nullptr;
  // The framework makes the text itself, so this test doesn't depend on how an id is spelled. The
  // text is copied before the string is released.
  stage.framework.IdToText(0, viewId, &viewText);
  const std::wstring text = modtest::Text(viewText);
  viewText->Release();

  struct Case {
    Args args;
    std::wstring asked;
    DWORD value;
  } cases[2];
  // The number 5 is first turned into the text "5" and then looked up; it is not taken as an id
  // directly. The unknown text still makes a message, with value 0 and present set, which differs
  // from a message made without an argument.
  cases[0].args.Long(5);
  cases[0].asked = L"5";
  cases[0].value = 0;  // a text the registry doesn't know
  cases[1].args.Text(text.c_str());
  cases[1].asked = text;
  cases[1].value = viewId;
  for (Case& c : cases) {
    // Clears the text left by the previous round, so a size of 1 means one lookup for this
    // message.
    stage.framework.idTexts.clear();
    IMessage* message = nullptr;
    ASSERT_EQ(m->CreateMessage(0, c.args.Get(), &message), S_OK);
    ASSERT_NE(message, nullptr);
    ASSERT_EQ(stage.framework.idTexts.size(), 1u);
    EXPECT_EQ(stage.framework.idTexts[0], c.asked);
    DWORD value = 0, present = 0;
    message->GetValue(&value, &present);
    EXPECT_NE(present, 0u);
    EXPECT_EQ(value, c.value);
    message->Release();
  }
}

// VT_NULL can't be converted to a string. The conversion's own error is passed on, the out pointer
// is cleared and the id registry isn't asked.
TEST_F(Messages, AnArgumentThatIsNoTextAnswersItsFailure) {
  IMsgIdMessageClassObject* m = Message(0);
  ASSERT_NE(m, nullptr);
  Args args;
  args.Null();
  IMessage* message = reinterpret_cast<IMessage*>(this);
  EXPECT_EQ(m->CreateMessage(0, args.Get(), &message), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(message, nullptr);
  EXPECT_TRUE(stage.framework.idTexts.empty());
}

// The refusal has to be set before loading, so this can't use the Messages fixture. The empty
// argument list is valid, which means E_FAIL comes from the missing builder and not from the
// argument check.
TEST_F(LoadedModule, WithoutTheMessageBuilderNoMessageIsMade) {
  stage.framework.refuseMessageBuilder = true;
  LoadAndRegister();
  IMsgIdMessageClassObject* m = Message(0);
  ASSERT_NE(m, nullptr);
  Args none;
  IMessage* message = reinterpret_cast<IMessage*>(this);
  EXPECT_EQ(m->CreateMessage(0, none.Get(), &message), E_FAIL);
  EXPECT_EQ(message, nullptr);
}

TEST_F(Messages, RecordedAsACommandWithoutArguments) {
  IMsgIdMessageClassObject* m = Message(0);
  ASSERT_NE(m, nullptr);
  Args none;
  IMessage* message = nullptr;
  ASSERT_EQ(m->CreateMessage(0, none.Get(), &message), S_OK);
  Sink sink(stage.nux);
  ASSERT_NE(sink.sink, nullptr);
  // The flags go through to the line unchanged: 0x4 here gives "W|4|", and 0 in the next call
  // gives "W|0|". Message and class are written as the same command text.
  EXPECT_EQ(m->MessageToText(0, message, sink.sink, 0x4), S_OK);
  EXPECT_EQ(m->ClassToText(0, sink.sink, 0), S_OK);
  EXPECT_EQ(sink.Lines(), L"W|4|Doc.OxaventCalculate\nW|0|Doc.OxaventCalculate\n");
  // A missing sink is a failure here, whereas Describe accepts one and answers S_OK.
  EXPECT_EQ(m->MessageToText(0, message, nullptr, 0), E_FAIL);
  message->Release();
}

// An empty target suppresses the line but isn't an error. The null message is accepted on this
// path too.
TEST_F(Messages, NothingIsWrittenWithoutATarget) {
  Sink sink(stage.nux, L"");
  ASSERT_NE(sink.sink, nullptr);
  EXPECT_EQ(Message(3)->MessageToText(0, nullptr, sink.sink, 0), S_OK);
  EXPECT_EQ(sink.Lines(), L"");
}

TEST_F(Messages, DescribedByNameAndDescription) {
  Sink sink(stage.nux);
  ASSERT_NE(sink.sink, nullptr);
  EXPECT_EQ(Message(11)->Describe(0, sink.sink, 2), S_OK);
  // The labels are padded to 13 characters so that the two values line up. Both lines carry the
  // flags given, here 2.
  EXPECT_EQ(sink.Lines(), L"D|2|Name:        OxaventCloseAllViews\nD|2|Description: Oxavent Close All Views\n");
  EXPECT_EQ(Message(11)->Describe(0, nullptr, 2), S_OK);
}

// Message lends its pointer without a reference for the caller, so the test releases just the one
// that QueryInterface added. The class object must outlive that Release.
TEST_F(Messages, CountedWithoutBeingDeleted) {
  IMsgIdMessageClassObject* m = Message(4);
  ASSERT_NE(m, nullptr);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(m->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(m));
  unknown->Release();
  // Starts non-null to show that a refused interface clears the out pointer.
  void* other = this;
  EXPECT_EQ(m->QueryInterface(uuidof<IMessageFactory>(), &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
