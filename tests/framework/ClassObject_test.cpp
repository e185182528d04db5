// The base class object and its one-entry interface map.
#include "framework/ClassObject.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassObject, TheBaseMapAnswersTheClassObjectInterfaceAlone) {
  INUXClassObject* object = nullptr;
  ASSERT_EQ((WYK::CreateComObject<NUXClassObject, INUXClassObject>(&object)), S_OK);
  IUnknown* unknown = nullptr;
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // COM identity: asking for IUnknown has to give the object's own address.
  EXPECT_EQ(unknown, static_cast<IUnknown*>(object));
  unknown->Release();
  void* other = nullptr;
  EXPECT_EQ(object->QueryInterface(uuidof<ICustomDocClass>(), &other), E_NOINTERFACE);
  // Zero shows that creation handed over a single reference and the failed query above added none.
  EXPECT_EQ(object->Release(), 0u);
}

}  // namespace
