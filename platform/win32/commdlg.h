// The Save dialog. Nothing is shown: the responder (testhooks/responder.h)
// records each call and answers it with a queued path, or cancels it.
#pragma once

#include "platform/win32/windef.h"

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;        // pairs of NUL-ended texts, ended by a second NUL
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;           // in: the initial name; out: the chosen path
  DWORD nMaxFile;             // characters of lpstrFile, the NUL included
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
};

// TRUE with the answer in lpstrFile (the default extension added to a name
// without one); FALSE when cancelled or when the path does not fit nMaxFile.
BOOL GetSaveFileNameW(OPENFILENAMEW* info);
