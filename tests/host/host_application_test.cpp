/*
 * Checks the host application object from both of its sides: the test sets values directly on
 * host, and reads them back through the interface that Fetch gets from the COM class table. Fetch
 * must find nothing before Register and nothing after the object is gone, so the registration
 * lives exactly as long as the inner block. Text supplies the string arguments for the calls that
 * record notes and help requests.
 */
#include "host/services/host_application.h"

#include <gtest/gtest.h>

#include "platform/win32/com.h"

namespace {

// A minimal shared string for the calls that take one.
struct Text final : IWYKString {
  std::wstring s;
  explicit Text(const wchar_t* t) : s(t) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // A constant count: the string lives on the test's stack, so no Release may free it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SetFromBSTR(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetBSTR(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsEmpty(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLength(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsEqual(IWYKString*, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsShared(VARIANT_BOOL*) override { return E_NOTIMPL; }
  // The type code, Length and GetChars serve the text; the BSTR, copy and compare calls answer
  // E_NOTIMPL.
  int STDMETHODCALLTYPE GetTypeCode() override { return WYK_STRINGREP_NATIVE; }
  HRESULT STDMETHODCALLTYPE CopyTo(int, void*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLengthAndCharSize(int*, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCapacity(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateNew(unsigned, IWYKString**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVariant(VARIANT*) override { return E_NOTIMPL; }
  int STDMETHODCALLTYPE Length() override { return int(s.size()); }
  HRESULT STDMETHODCALLTYPE Destroy() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Spare() override { return S_OK; }
  wchar_t* STDMETHODCALLTYPE GetChars() override { return s.data(); }
};

// Returns a reference the caller must release, or null when the class is not registered.
IHostApplication* Fetch() {
  IHostApplication* app = nullptr;
  HRESULT hr = CoGetClassObject(CLSID_HostApplication, CLSCTX_ALL, nullptr, IID_PPV_ARGS(&app));
  return SUCCEEDED(hr) ? app : nullptr;
}

TEST(HostApplication, RegisteredObjectReportsWhatTheTestSets) {
  EXPECT_EQ(Fetch(), nullptr);
  {
    host::HostApplication host;
    ASSERT_EQ(host.Register(), S_OK);
    IHostApplication* app = Fetch();
    ASSERT_NE(app, nullptr);
    // Starts non-null, so the check below shows that the call writes null even when it answers
    // S_FALSE.
    HWND main = reinterpret_cast<HWND>(1);
    EXPECT_EQ(app->GetMainWindow(&main), S_FALSE);  // none yet
    EXPECT_EQ(main, nullptr);
    host.SetMainWindow(reinterpret_cast<HWND>(0x4242));
    EXPECT_EQ(app->GetMainWindow(&main), S_OK);
    EXPECT_EQ(main, reinterpret_cast<HWND>(0x4242));

    LONG mode = -1, value = -1;
    EXPECT_EQ(app->GetMode(0, &mode, &value), S_OK);
    EXPECT_EQ(mode, 0);
    host.SetUILanguage(0x0C0A);
    LANGID lang = 0;
    EXPECT_EQ(app->GetUILanguage(&lang), S_OK);
    EXPECT_EQ(lang, 0x0C0A);
    // The second argument is the result the getter will return. With lang preset to 7, the check
    // shows that a failing call leaves the output alone.
    host.SetUILanguage(0, E_FAIL);
    lang = 7;
    EXPECT_EQ(app->GetUILanguage(&lang), E_FAIL);
    EXPECT_EQ(lang, 7);

    Text build(L"Oxavent gas-exchange analysis 2.0 Beta"), topic(L"OXAV_Intro1"), book(L"OxaventHelp");
    app->NoteModuleBuild(0, &build);
    app->ShowHelpTopic(&topic, &book);
    EXPECT_EQ(host.BuildNotes(), std::vector<std::wstring>{L"Oxavent gas-exchange analysis 2.0 Beta"});
    // Stops the test if the list is empty, because the next line indexes it. The pair holds the
    // book second, after the topic.
    ASSERT_EQ(host.HelpRequests().size(), 1u);
    EXPECT_EQ(host.HelpRequests()[0].second, L"OxaventHelp");
    // Given back before the count is read, so that one reference remains.
    app->Release();
    EXPECT_EQ(host.References(), 1);  // the class table's own
  }
  EXPECT_EQ(Fetch(), nullptr);  // revoked with the object
}

}  // namespace
