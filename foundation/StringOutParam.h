// The adapter through which host calls that return a text fill a WYK::String.
#pragma once

#include "foundation/WYKString.h"

namespace WYK {

// Out-parameter for host calls returning a text as IWYKString: the call writes a
// pointer with one reference, which the destructor hands to String::Attach.
class StringOutParam {
 public:
  explicit StringOutParam(String& target) : m_target(&target) {}
  StringOutParam(const StringOutParam&) = delete;
  StringOutParam& operator=(const StringOutParam&) = delete;
  ~StringOutParam() { m_target->Attach(m_received); }

  IWYKString** operator&() { return &m_received; }
  operator IWYKString**() { return &m_received; }

 private:
  String* m_target;
  IWYKString* m_received = nullptr;
};

}  // namespace WYK
