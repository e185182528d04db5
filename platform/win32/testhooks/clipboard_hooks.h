// The clipboard seen from outside: for checks, and for the host program to write
// it to a file. Never called by module code.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/clipboard.h"

namespace win32::testhooks {
std::wstring ClipboardText();              // CF_UNICODETEXT, empty when there is none
void SetClipboardText(const std::wstring& text);  // as another application would put it there
std::vector<UINT> ClipboardFormats();
// Writes CF_ENHMETAFILE as SVG (false without a picture).
bool WriteClipboardPictureSvg(const char* path);
void ResetClipboard();
}  // namespace win32::testhooks
