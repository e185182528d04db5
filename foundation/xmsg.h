// The exception thrown by the shared string: a std::exception carrying its text.
#pragma once

#include <exception>
#include <string>

class xmsg : public std::exception {
 public:
  explicit xmsg(std::string message) : m_message(std::move(message)) {}
  xmsg(const xmsg&) = default;
  xmsg& operator=(const xmsg&) = default;
  ~xmsg() override = default;

  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  std::string m_message;
};
