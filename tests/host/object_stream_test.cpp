/*
 * Tests the pair of streams that save and load objects: the out stream turns values into tagged
 * bytes, and the in stream gives them back if asked in the same order with matching types.
 * RoundTrip joins the two, while the tests for damaged input cut the bytes or write them by hand.
 * Both streams remember their first failure and answer later calls with it, so code that reads or
 * writes a whole group can check the result of the final EndGroup alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/services/ComPtr.h"
#include "host/services/HostString.h"
#include "host/services/ObjectStream.h"

using host::ComPtr;
using host::ObjectInStream;
using host::ObjectOutStream;

namespace {

// Takes over the reference NewHostString returns. Used inside a call, the string lives until that
// full statement ends.
ComPtr<IWYKString> Str(const wchar_t* t) { return ComPtr<IWYKString>::Adopt(host::NewHostString(t)); }

// Writes with fill, then opens an in stream over the bytes.
template <class F>
ComPtr<ObjectInStream> RoundTrip(F fill) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  fill(out.Get());
  // The out stream is released when this function returns, while the caller goes on reading the in
  // stream.
  return ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(out->Bytes()));
}

}  // namespace

TEST(ObjectStream, ValuesComeBackInOrderWithTheirTypes) {
  auto in = RoundTrip([](IPersistOutStream* s) {
    EXPECT_EQ(s->WriteShort(-2), S_OK);
    EXPECT_EQ(s->WriteInt(int(0xFFFFFFFF)), S_OK);
    EXPECT_EQ(s->WriteFloat(std::numeric_limits<float>::quiet_NaN()), S_OK);
    EXPECT_EQ(s->WriteDouble(0.2093), S_OK);
    EXPECT_EQ(s->WriteString(Str(L"%O2 \u00B5V").Get()), S_OK);
    EXPECT_EQ(s->WriteString(Str(L"").Get()), S_OK);
    // A group end is an item of its own in the bytes and has to be read at the same place.
    EXPECT_EQ(s->EndGroup(), S_OK);
    EXPECT_EQ(s->WriteInt(1337), S_OK);
    EXPECT_EQ(s->EndGroup(), S_OK);
  });
  SHORT sh = 0;
  int i = 0;
  float f = 0;
  double d = 0;
  ComPtr<IWYKString> text, empty;
  LONG l = 0;
  EXPECT_EQ(in->ReadShort(&sh), S_OK);
  EXPECT_EQ(sh, -2);
  EXPECT_EQ(in->ReadInt(&i), S_OK);
  // Compared as unsigned, so the check is on all 32 bits of the value, which is -1 as an int.
  EXPECT_EQ(unsigned(i), 0xFFFFFFFFu);
  EXPECT_EQ(in->ReadFloat(&f), S_OK);
  // NaN is not equal to itself, so an ordinary comparison would fail here.
  EXPECT_TRUE(std::isnan(f));
  EXPECT_EQ(in->ReadDouble(&d), S_OK);
  // Exact equality is right, because the value's bits are stored and not a rounded text.
  EXPECT_EQ(d, 0.2093);
  EXPECT_EQ(in->ReadString(text.Out()), S_OK);
  EXPECT_EQ(host::StringText(text.Get()), L"%O2 \u00B5V");
  EXPECT_EQ(text->GetTypeCode(), WYK_STRINGREP_NATIVE);
  EXPECT_EQ(in->ReadString(empty.Out()), S_OK);
  EXPECT_EQ(empty->Length(), 0);
  EXPECT_EQ(in->EndGroup(), S_OK);
  EXPECT_EQ(in->ReadLong(&l), S_OK);  // a WriteInt value
  EXPECT_EQ(l, 1337);
  EXPECT_EQ(in->EndGroup(), S_OK);
  EXPECT_EQ(in->Remaining(), 0u);
}

// A text is written to its counted length: one holding U+0000 comes back whole,
// so what was loaded saves back the same.
TEST(ObjectStream, TextWithAZeroCharacterIsWrittenWhole) {
  // The length is given because a view made from the pointer alone would end at the first zero. It
  // counts 3 letters, a zero, 6 letters and a zero: 11.
  const std::wstring_view chars(L"VO2\0hidden\0", 11);
  auto text = ComPtr<IWYKString>::Adopt(host::NewHostString(chars));
  auto in = RoundTrip([&](IPersistOutStream* s) { EXPECT_EQ(s->WriteString(text.Get()), S_OK); });
  // One byte of tag, four of length and four for each character: 1 + 4 + 44 = 49.
  EXPECT_EQ(in->Remaining(), 1u + 4u + 4u * chars.size());
  ComPtr<IWYKString> back;
  ASSERT_EQ(in->ReadString(back.Out()), S_OK);
  EXPECT_EQ(host::CountedStringText(back.Get()), chars);
  EXPECT_EQ(host::StringText(back.Get()), L"VO2") << "readers of the zero-ended text see it as before";
}

// Each case writes one value and reads it with another operation.
TEST(ObjectStream, ReadOfTheWrongTypeFailsAndStaysFailed) {
  struct Case {
    const char* name;
    // Plain function pointers are enough, as the lambdas in the table capture nothing.
    void (*write)(IPersistOutStream*);
    HRESULT (*read)(IPersistInStream*);
  };
  // No read converts, not even where the value would fit, such as a short read as an int. A group
  // end counts as a type too, so it fails as an int and an int fails as an end.
  const Case cases[] = {
      {"int as short", [](IPersistOutStream* s) { s->WriteInt(1); },
       [](IPersistInStream* s) { SHORT v; return s->ReadShort(&v); }},
      {"short as int", [](IPersistOutStream* s) { s->WriteShort(1); },
       [](IPersistInStream* s) { int v; return s->ReadInt(&v); }},
      {"short as long", [](IPersistOutStream* s) { s->WriteShort(1); },
       [](IPersistInStream* s) { LONG v; return s->ReadLong(&v); }},
      {"float as double", [](IPersistOutStream* s) { s->WriteFloat(1); },
       [](IPersistInStream* s) { double v; return s->ReadDouble(&v); }},
      {"double as float", [](IPersistOutStream* s) { s->WriteDouble(1); },
       [](IPersistInStream* s) { float v; return s->ReadFloat(&v); }},
      {"int as string", [](IPersistOutStream* s) { s->WriteInt(3); },
       [](IPersistInStream* s) { ComPtr<IWYKString> v; return s->ReadString(v.Out()); }},
      {"end as int", [](IPersistOutStream* s) { s->EndGroup(); },
       [](IPersistInStream* s) { int v; return s->ReadInt(&v); }},
      {"int as end", [](IPersistOutStream* s) { s->WriteInt(0); },
       [](IPersistInStream* s) { return s->EndGroup(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto in = RoundTrip([&](IPersistOutStream* s) {
      c.write(s);
      // If the stream skipped the bad item and went on, this int and the group end would read
      // well; the failures below show that it does not.
      s->WriteInt(7);
      s->EndGroup();
    });
    EXPECT_EQ(c.read(in.Get()), host::kStreamTypeMismatch);
    int v = 0;
    EXPECT_EQ(in->ReadInt(&v), host::kStreamTypeMismatch);  // sticky, even where the type would match
    EXPECT_EQ(in->EndGroup(), host::kStreamTypeMismatch);
  }
}

TEST(ObjectStream, ReadPastTheEndFailsAndTheFinalEndGroupToo) {
  auto in = RoundTrip([](IPersistOutStream* s) { s->WriteInt(5); });
  int v = 0;
  EXPECT_EQ(in->ReadInt(&v), S_OK);
  EXPECT_EQ(in->ReadInt(&v), host::kStreamPastEnd);
  EXPECT_EQ(v, 5);  // untouched
  // Repeats the earlier failure, which is how a caller that checks only the end still learns of
  // it.
  EXPECT_EQ(in->EndGroup(), host::kStreamPastEnd);
  EXPECT_EQ(in->Status(), host::kStreamPastEnd);
}

TEST(ObjectStream, TruncatedItemsFail) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  out->WriteDouble(1.5);
  out->WriteString(Str(L"abcdef").Get());
  // The string comes last, so cutting three bytes leaves one of the four bytes of its final
  // character.
  const std::vector<BYTE> full = out->Bytes();
  // Cut inside the double, then inside the string's characters.
  for (std::size_t cut : {std::size_t(5), full.size() - 3}) {
    SCOPED_TRACE(cut);
    auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(full.data(), cut));
    double d = 0;
    ComPtr<IWYKString> s;
    HRESULT hr = in->ReadDouble(&d);
    // With the short cut the double already fails and the string is not tried. With the long one
    // the double reads and the string fails, so both ways end in the same result.
    if (SUCCEEDED(hr)) hr = in->ReadString(s.Out());
    EXPECT_EQ(hr, host::kStreamPastEnd);
    EXPECT_FALSE(s);
    EXPECT_EQ(in->EndGroup(), host::kStreamPastEnd);
  }
}

TEST(ObjectStream, StringLengthBeyondWhatRemainsFailsAtOnce) {
  // A string item claiming 0x40000000 characters followed by two.
  std::vector<BYTE> bytes = {BYTE(host::StreamTag::String), 0x00, 0x00, 0x00, 0x40, 'a', 0, 0, 0, 'b', 0, 0, 0};
  // The length bytes are little-endian. At four bytes a character the claim comes to 0x100000000
  // bytes, which is 0 in 32 bits, so a product of that width would pass for one that fits; eight
  // bytes really remain.
  auto in = ComPtr<ObjectInStream>::Adopt(ObjectInStream::Create(bytes));
  ComPtr<IWYKString> s;
  EXPECT_EQ(in->ReadString(s.Out()), host::kStreamPastEnd);
  EXPECT_FALSE(s);
  EXPECT_EQ(in->EndGroup(), host::kStreamPastEnd);
}

TEST(ObjectStream, NullOutPointerFailsTheStream) {
  auto in = RoundTrip([](IPersistOutStream* s) { s->WriteInt(1); });
  EXPECT_EQ(in->ReadInt(nullptr), E_POINTER);
  int v = 0;
  // The pointer is good now and the value was never damaged, but the stream keeps the failure of
  // the call before.
  EXPECT_EQ(in->ReadInt(&v), E_POINTER);
}

TEST(ObjectStream, OutStreamLimitFailsTheWriteAndEveryLaterOne) {
  auto out = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create(8));
  EXPECT_EQ(out->WriteInt(1), S_OK);      // 5 bytes
  // 5 + 5 = 10 bytes would pass the limit of 8.
  EXPECT_EQ(out->WriteInt(2), host::kStreamFull);
  EXPECT_EQ(out->WriteShort(3), host::kStreamFull);  // would fit, but the stream has failed
  EXPECT_EQ(out->EndGroup(), host::kStreamFull);
  // The refused writes left nothing behind, not even a tag, so the first int is still whole.
  EXPECT_EQ(out->Bytes().size(), 5u);
  // The earlier failure is answered before the null pointer is looked at. On the fresh stream
  // below, the null is itself the first failure, and EndGroup repeats it.
  EXPECT_EQ(out->WriteString(nullptr), host::kStreamFull);

  auto fresh = ComPtr<ObjectOutStream>::Adopt(ObjectOutStream::Create());
  EXPECT_EQ(fresh->WriteString(nullptr), E_POINTER);
  EXPECT_EQ(fresh->EndGroup(), E_POINTER);
}
