/*
 * Gives what() the message as UTF-8 and keeps the wide text for Why().
 */
#include "platform/owl/except.h"

#include "platform/win32/detail/utf8.h"

namespace OWL {
TXOwl::TXOwl(const std::wstring& message) : std::runtime_error(win32::detail::ToUtf8(message)), message_(message) {}
}  // namespace OWL
