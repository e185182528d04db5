#include "foundation/ResourceString.h"

#include "foundation/Branding.h"
#include "platform/owl/application.h"
#include "platform/win32/resources.h"

namespace WYK {

namespace {

constexpr unsigned kEntriesPerBlock = 16;

// Entry `index` of a string block: per entry a 16-bit length in one character
// slot, then that many characters. Returns false when the block is too short for
// it or the entry is empty.
bool EntryInBlock(HINSTANCE module, HRSRC block, unsigned index, const wchar_t** chars, unsigned* length) {
  if (!block) return false;
  HGLOBAL data = LoadResource(module, block);
  const wchar_t* p = static_cast<const wchar_t*>(LockResource(data));
  if (!p) return false;
  std::size_t slots = SizeofResource(module, block) / sizeof(wchar_t);
  std::size_t at = 0;
  for (unsigned i = 0; i < index; ++i) {
    if (at >= slots) return false;
    at += 1 + (std::uint32_t(p[at]) & 0xFFFFu);
  }
  if (at >= slots) return false;
  unsigned n = std::uint32_t(p[at]) & 0xFFFFu;
  if (n == 0 || at + 1 + n > slots) return false;
  *chars = p + at + 1;
  *length = n;
  return true;
}

// The language of the process's application object, when there is one.
bool ApplicationLanguage(LANGID* language) {
  OWL::TApplication* application = OWL::OWLGetAppDictionary().GetApplication();
  if (!application) return false;
  *language = application->GetLangId();
  return true;
}

}  // namespace

void LoadResourceString(String& out, HINSTANCE module, unsigned id, bool substitute) {
  out.Release();
  if (id == 0) return;
  unsigned blockNumber = id / kEntriesPerBlock + 1;
  if (blockNumber > 0xFFFFu) return;
  LPCWSTR name = MAKEINTRESOURCEW(blockNumber);
  unsigned index = id % kEntriesPerBlock;

  const wchar_t* chars = nullptr;
  unsigned length = 0;
  bool found = false;
  LANGID language = 0;
  if (ApplicationLanguage(&language))
    found = EntryInBlock(module, FindResourceExW(module, RT_STRING, name, language), index, &chars, &length);
  if (!found) found = EntryInBlock(module, FindResourceW(module, name, RT_STRING), index, &chars, &length);
  if (!found) return;

  out = String(chars, int(length));
  if (substitute) BrandingTable::Instance().Apply(out);
}

}  // namespace WYK
