// Framework messages and the objects that receive them. A message carries a
// 32-bit id (class number << 16 | n), a flags word and a payload; while it is
// being sent it is stamped with its sender's identity.
#pragma once

#include "platform/win32/oleauto.h"
#include "platform/win32/user.h"  // SendMessage and DispatchMessage mean the same everywhere

// Message flags the module uses.
inline constexpr DWORD kNUXMsgNotBackToSender = 0x8;  // not handed back to its sender
inline constexpr DWORD kNUXMsgNamesViewType = 0x40;   // the message names a view type

struct IMessage : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetId(DWORD* id) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFlags(DWORD* flags) = 0;
  // Borrowed: valid while the message lives.
  virtual HRESULT STDMETHODCALLTYPE GetPayload(void** payload) = 0;
  // An opaque identity of the sender, or null to clear the stamp.
  virtual HRESULT STDMETHODCALLTYPE SetSender(const void* sender) = 0;
  virtual HRESULT STDMETHODCALLTYPE WasSentBy(const void* sender, VARIANT_BOOL* result) = 0;
  // The optional value: *present is 0 when the message carries none.
  virtual HRESULT STDMETHODCALLTYPE GetValue(DWORD* value, DWORD* present) = 0;

 protected:
  ~IMessage() = default;
};
OX_DECLARE_IID(IMessage, "{3AEB28D0-CF32-11D1-B2EC-00600894D72A}");

// HandleMessage answers a handled flag, not an HRESULT: 1 when the message was
// handled, 0 when it was not.
struct ISimpleMessageHandler : IUnknown {
  virtual LONG STDMETHODCALLTYPE HandleMessage(IMessage* message) = 0;

 protected:
  ~ISimpleMessageHandler() = default;
};
OX_DECLARE_IID(ISimpleMessageHandler, "{3AEB28D3-CF32-11D1-B2EC-00600894D72A}");

// A handler with listeners (each held with a reference) and an owner, the root
// of the chain of handlers it listens to.
struct IMessageHandler : ISimpleMessageHandler {
  virtual HRESULT STDMETHODCALLTYPE AddListener(IMessageHandler* listener) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveListener(IMessageHandler* listener) = 0;
  // The handler this one now listens to, or null.
  virtual HRESULT STDMETHODCALLTYPE SetOwner(IMessageHandler* parent) = 0;
  // Adds a reference.
  virtual HRESULT STDMETHODCALLTYPE GetOwner(IMessageHandler** owner) = 0;

 protected:
  ~IMessageHandler() = default;
};
OX_DECLARE_IID(IMessageHandler, "{3AEB28D4-CF32-11D1-B2EC-00600894D72A}");

// Framework service 0x80000007.
struct INUXMessageBuilder : IUnknown {
  // value: the value in the low 32 bits, non-zero high 32 bits when present. The
  // payload is copied by pointer (borrowed for the message's life). *message
  // receives the new message with one reference.
  virtual HRESULT STDMETHODCALLTYPE CreateMessage(DWORD id, DWORD flags, ULONGLONG value, DWORD reserved,
                                                  void* payload, IMessage** message) = 0;

 protected:
  ~INUXMessageBuilder() = default;
};
OX_DECLARE_IID(INUXMessageBuilder, "{3AEB28D2-CF32-11D1-B2EC-00600894D72A}");
