// The framework's text sink: lines kept with their kind and flags, and the
// plain joins of its command, value and array builders.
#include <gtest/gtest.h>

#include <string>

#include "host/services/HostString.h"
#include "platform/host/NUXAutomation.h"
#include "platform/win32/module.h"

namespace {

// The caller owns the string returned; for arguments, Texts keeps and releases it.
IWYKString* S(const wchar_t* text) { return host::HostStringRep::Create(text); }

// Uses up the caller's reference. The copy goes by length, not up to a terminator, and null gives
// an empty string.
std::wstring Take(IWYKString* s) {
  std::wstring t = s ? std::wstring(s->GetChars(), std::size_t(s->Length())) : L"";
  if (s) s->Release();
  return t;
}

struct TextSink : ::testing::Test {
  // The entry points are looked up by name at run time. If the factory is not found the sink stays
  // null, which the tests assert against before using it.
  TextSink() {
    nux = LoadLibraryW(L"Nux.dll");
    auto create = reinterpret_cast<INUXTextSink* (*)(const wchar_t*)>(GetProcAddress(nux, "NuxCreateTextSink"));
    lines = reinterpret_cast<int (*)(INUXTextSink*, wchar_t*, int)>(GetProcAddress(nux, "NuxTextSinkLines"));
    sink = create ? create(L"Doc") : nullptr;
  }
  // The sink goes first, because its code lives in the library that is freed next.
  ~TextSink() override {
    if (sink) sink->Release();
    FreeLibrary(nux);
  }
  std::wstring Lines() {
    wchar_t buffer[1024];
    lines(sink, buffer, 1024);
    return buffer;
  }
  // Releases the strings given to a call.
  struct Texts {
    std::vector<IWYKString*> held;
    IWYKString* operator()(const wchar_t* t) {
      // The result is borrowed: the string stays valid until the Texts object goes at the end of
      // the test body.
      held.push_back(S(t));
      return held.back();
    }
    ~Texts() {
      for (IWYKString* s : held) s->Release();
    }
  };
  HMODULE nux = nullptr;
  INUXTextSink* sink = nullptr;
  int (*lines)(INUXTextSink*, wchar_t*, int) = nullptr;
};

TEST_F(TextSink, KeepsLinesInOrderWithKindAndFlags) {
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->WriteLine(L"one", 0x20000000), S_OK);
  EXPECT_EQ(sink->WriteDescriptionLine(L"two", 3), S_OK);
  // Each line reads kind, flags and text. The flags appear in hexadecimal without a prefix, as
  // 0x20000000 shows.
  EXPECT_EQ(Lines(), L"W|20000000|one\nD|3|two\n");
  IWYKString* target = nullptr;
  EXPECT_EQ(sink->GetTargetText(0, &target), S_OK);
  EXPECT_EQ(Take(target), L"Doc");
}

TEST_F(TextSink, BuildersJoinPlainly) {
  ASSERT_NE(sink, nullptr);
  Texts t;
  INUXCommandBuilder* command = nullptr;
  ASSERT_EQ(sink->CreateCommandBuilder(0, &command), S_OK);
  command->Begin(t(L"Doc"), t(L"Run"));
  command->AddArgument(t(L"Name"), t(L"x"), kNUXArgString);
  command->AddArgument(t(L"Count"), t(L"3"), kNUXArgOther);
  IWYKString* text = nullptr;
  command->GetText(&text);
  // A string argument is put in quotes and any other kind is written as it came, which the
  // differing kinds of Name and Count show.
  EXPECT_EQ(Take(text), L"Doc.Run Name:=\"x\", Count:=3");
  command->Release();

  INUXValueBuilder* value = nullptr;
  ASSERT_EQ(sink->CreateValueBuilder(0, &value), S_OK);
  value->Declare(t(L"v"), t(L"abc"), kNUXArgString);
  value->GetDeclaration(&text);
  EXPECT_EQ(Take(text), L"v = \"abc\"");
  value->Release();

  INUXArrayBuilder* array = nullptr;
  ASSERT_EQ(sink->CreateArrayBuilder(0, &array), S_OK);
  // Only the first word of this text reaches the variable name, which becomes Points_array.
  array->Begin(t(L"Points of it"));
  array->AddElement(t(L"1"));
  array->AddElement(t(L"0"));
  array->GetDeclaration(&text);
  EXPECT_EQ(Take(text), L"Points_array = {1, 0}");
  array->GetVariableName(&text);
  EXPECT_EQ(Take(text), L"Points_array");
  array->Release();
}

}  // namespace
