// Exceptions of the window framework.
#pragma once

#include <stdexcept>
#include <string>

namespace OWL {

class TXOwl : public std::runtime_error {
 public:
  explicit TXOwl(const std::wstring& message);
  const std::wstring& Why() const { return message_; }

 private:
  std::wstring message_;
};

// A module that must load did not, or a function bound by name is missing from it.
class TXInvalidModule : public TXOwl {
 public:
  using TXOwl::TXOwl;
};

}  // namespace OWL
