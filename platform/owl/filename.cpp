/*
 * Splits a file name into five strings and puts chosen ones together again. Parse changes no
 * characters, so joining all parts gives back the name it was given. SetPart and MergeParts
 * replace single parts, and only Canonical resolves folders, which Exists relies on before asking
 * the file system.
 */
#include "platform/owl/filename.h"

#include <sys/stat.h>

#include <cwctype>
#include <vector>

#include "platform/win32/detail/utf8.h"

namespace OWL {

namespace {
bool IsSep(wchar_t c) { return c == L'/' || c == L'\\'; }
}  // namespace

TFileName::TFileName(LPCWSTR name) { Parse(name ? name : L""); }
TFileName::TFileName(const std::wstring& name) { Parse(name); }

void TFileName::Parse(const std::wstring& name) {
  size_t i = 0;
  if (name.size() >= 2 && IsSep(name[0]) && IsSep(name[1])) {  // \\server\share
    size_t end = 2;
    // Stops at the second separator after the leading pair: "\\srv\pub\dir\a.txt" gives server
    // "\\srv\pub" and leaves "\dir\a.txt". Without a second one, the whole name is the server.
    for (int seps = 0; end < name.size(); ++end)
      if (IsSep(name[end]) && ++seps == 2) break;
    server_ = name.substr(0, end);
    i = end;
  } else if (name.size() >= 2 && name[1] == L':' && iswalpha(name[0])) {
    device_ = name.substr(0, 2);
    i = 2;
  }
  // The search starts after the server or device, so "C:a.txt" has an empty path and the file "a".
  size_t lastSep = std::wstring::npos;
  for (size_t k = i; k < name.size(); ++k)
    if (IsSep(name[k])) lastSep = k;
  size_t fileStart = i;
  if (lastSep != std::wstring::npos) {
    path_ = name.substr(i, lastSep + 1 - i);
    fileStart = lastSep + 1;
  }
  std::wstring full = name.substr(fileStart);
  size_t dot = full.rfind(L'.');
  // Only the last dot splits: "a.tar.gz" gives "a.tar" and ".gz". A leading dot belongs to the
  // stem, as in ".profile", and ".." needs its own test because its last dot is at index 1.
  if (dot == std::wstring::npos || dot == 0 || full == L"..") {
    file_ = full;
  } else {
    file_ = full.substr(0, dot);
    ext_ = full.substr(dot);
  }
}

std::wstring TFileName::GetParts(unsigned parts) const {
  std::wstring out;
  if (parts & Server) out += server_;
  if (parts & Device) out += device_;
  if (parts & Path) out += path_;
  if (parts & File) out += file_;
  if (parts & Ext) out += ext_;
  return out;
}

// True when at least one of the chosen parts is present, not only when all are.
bool TFileName::HasParts(unsigned parts) const {
  return ((parts & Server) && !server_.empty()) || ((parts & Device) && !device_.empty()) ||
         ((parts & Path) && !path_.empty()) || ((parts & File) && !file_.empty()) || ((parts & Ext) && !ext_.empty());
}

TFileName& TFileName::SetPart(TPart part, const std::wstring& value) {
  switch (part) {
    case Server: server_ = value; break;
    case Device: device_ = value; break;
    case Path:
      path_ = value;
      // Closes the path so that a file can follow directly: "a\b" becomes "a\b\", while "docs",
      // with no backslash, becomes "docs/".
      if (!path_.empty() && !IsSep(path_.back())) path_ += path_.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
      break;
    case File: file_ = value; break;
    case Ext: ext_ = value.empty() || value[0] == L'.' ? value : L"." + value; break;
  }
  return *this;
}

TFileName& TFileName::MergeParts(unsigned parts, const TFileName& source) {
  if (parts & Server) server_ = source.server_;
  if (parts & Device) device_ = source.device_;
  if (parts & Path) path_ = source.path_;
  if (parts & File) file_ = source.file_;
  if (parts & Ext) ext_ = source.ext_;
  return *this;
}

std::wstring TFileName::Canonical() const {
  wchar_t sep = path_.find(L'\\') != std::wstring::npos || !server_.empty() || !device_.empty() ? L'\\' : L'/';
  // A path with only forward slashes keeps them even after a device, so "C:/a/" does not change to
  // backslashes. Mixed paths get backslashes.
  if (path_.find(L'/') != std::wstring::npos && path_.find(L'\\') == std::wstring::npos) sep = L'/';
  bool absolute = !path_.empty() && IsSep(path_[0]);
  std::vector<std::wstring> folders;
  std::wstring part;
  auto flush = [&] {
    if (part.empty() || part == L".") {
    } else if (part == L"..") {
      // ".." removes the folder before it. With none left, a relative path keeps it and an
      // absolute one drops it: "a/../../b/" becomes "../b/", but "/../b/" becomes "/b/".
      if (!folders.empty() && folders.back() != L"..") folders.pop_back();
      else if (!absolute) folders.push_back(part);
    } else {
      folders.push_back(part);
    }
    part.clear();
  };
  for (wchar_t c : path_) {
    if (IsSep(c)) flush();
    else part += c;
  }
  flush();
  std::wstring out = server_ + device_;
  if (absolute) out += sep;
  for (auto& f : folders) out += f + sep;
  return out + file_ + ext_;
}

// True for folders as well as files; any failure of stat counts as not existing.
bool TFileName::Exists() const {
  struct stat st;
  return ::stat(win32::detail::ToUtf8(Canonical()).c_str(), &st) == 0;
}

}  // namespace OWL
