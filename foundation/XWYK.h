// The module's exception for failed system, COM and framework operations: an
// HRESULT and a readable message. Constructing one writes its message to the
// start-up log.
#pragma once

#include <exception>

#include "foundation/WYKString.h"
#include "platform/win32/errors.h"

// The maker's own codes: severity 1, customer bit, FACILITY_ITF, code 0x8200 + n.
#define WYK_E_OLDDLL _HRESULT_TYPEDEF_(0xA0048205L)
#define WYK_E_MESSAGE _HRESULT_TYPEDEF_(0xA0048210L)

class XWYK : public std::exception {
 public:
  // The message is MessageFromHResult(hr).
  explicit XWYK(HRESULT hr);
  // WYK_E_MESSAGE with the given text (shared).
  explicit XWYK(const WYK::String& message);
  // Copies share the message.
  XWYK(const XWYK& other) = default;
  XWYK& operator=(const XWYK& other) = default;
  ~XWYK() override;

  // The message in the thread's ANSI code page, cached in the exception's own
  // copy of the message.
  const char* what() const noexcept override;
  virtual WYK::String GetMessage() const;
  HRESULT GetHResult() const { return m_hr; }

  // The maker's codes take their text from the host executable's string table,
  // any other code the system's text, ending in one "."; the empty string when
  // there is none.
  static WYK::String MessageFromHResult(HRESULT hr);
  // A trailing CR LF removed, then a "." added when the text does not end in
  // one; texts of one character stay as they are, a lone CR LF becomes empty.
  static void FinishMessageText(WYK::String& text);

 private:
  void WriteBootLog() const;

  HRESULT m_hr;
  mutable WYK::String m_message;
};

// The HRESULT of a framework library that could not deliver or register its
// class object. Constructing one writes the code and its text to the start-up
// log, as XWYK does.
class XHResult : public std::exception {
 public:
  explicit XHResult(HRESULT hr);
  const char* what() const noexcept override { return "XHResult"; }
  HRESULT GetHResult() const { return m_hr; }

 private:
  HRESULT m_hr;
};
