// The host document's display preferences: values kept under preference ids,
// each asked with a key message made for the id (the message creator's key
// messages). A value never set reads as the host's default.
#pragma once

#include "platform/host/NUXMessages.h"

// Preference ids the plot windows read.
inline constexpr DWORD kPrefShowComments = 0x800C0006;
inline constexpr DWORD kPrefCommentStyleA = 0x800C0007;
inline constexpr DWORD kPrefShowGrid = 0x800C0009;
inline constexpr DWORD kPrefGridColour = 0x800C000A;
inline constexpr DWORD kPrefGridStyle = 0x800C000E;
inline constexpr DWORD kPrefCommentStyleB = 0x800C004B;

struct IDisplayPreferences : IUnknown {
  // E_INVALIDARG for a null key, E_POINTER for a null out-pointer; S_FALSE and
  // 0 for an id the store knows nothing of.
  virtual HRESULT STDMETHODCALLTYPE GetInt(IMessage* key, int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetOption(IMessage* key, int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFlag(IMessage* key, int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetInt(IMessage* key, int value) = 0;

 protected:
  ~IDisplayPreferences() = default;
};
OX_DECLARE_IID(IDisplayPreferences, "{8C9C3425-CD9C-11D1-B2EA-00600894D72A}");
