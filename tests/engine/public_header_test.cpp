// What public/OxaventPublic.h promises outside clients holds for the module.
#include <gtest/gtest.h>

#include "engine/COxaventDoc.h"
#include "public/OxaventPublic.h"
#include "platform/win32/oleauto.h"
#include "tests/engine/DocFixture.h"

namespace {

using doctest::DocTest;

TEST_F(DocTest, PublicNamesAreTheModulesOwn) {
  EXPECT_TRUE(IsEqualGUID(Oxavent::kOxaventClassId, GUID_OxaventDocObj));
  BSTR name = nullptr;
  // The caller owns the BSTR and has to free it. Its length is taken from SysStringLen, so the
  // comparison does not stop at an embedded null.
  ASSERT_EQ(cls->GetName(&name), S_OK);
  EXPECT_EQ(std::wstring(name, SysStringLen(name)), Oxavent::kOxaventDocumentClassName);
  SysFreeString(name);

  GasChannels();
  MakeDoc();
  ReleaseInterfacePtr<Oxavent::IOxaventSettings> settings;
  ASSERT_EQ(Doc()->GetSettings(settings.Out()), S_OK);
  ReleaseInterfacePtr<IPersistObject> persisted;
  settings->QueryInterface(uuidof<IPersistObject>(), reinterpret_cast<void**>(persisted.Out()));
  ASSERT_TRUE(persisted);
  int id = 0;
  ASSERT_EQ(persisted->GetClassId(&id), S_OK);
  // The id has two 16-bit halves: the class number in the low one and a part shared with the
  // module's other ids in the high one. Going through DWORD keeps the right shift from extending a
  // sign bit.
  EXPECT_EQ(DWORD(id) & 0xFFFF, Oxavent::kOxaventSettingsClassNumber);
  EXPECT_EQ(DWORD(id) >> 16, DWORD(DocObjIdClass<0>::Get()) >> 16);

  // The published interface is the document's, answered for its IID.
  ReleaseInterfacePtr<Oxavent::IOxaventChildDoc> child;
  ASSERT_EQ(Doc()->QueryInterface(uuidof<Oxavent::IOxaventChildDoc>(), reinterpret_cast<void**>(child.Out())), S_OK);
  ReleaseInterfacePtr<IRecordData> data;
  ASSERT_EQ(child->GetRecordData(data.Out()), S_OK);
  int columns = 0;
  data->GetChannelCount(0, &columns);
  // Eight is also the number of columns the processor asks of its table.
  EXPECT_EQ(columns, 8);
}

}  // namespace
