/*
 * Collects the lines a recorded command writes and builds the text of commands, values and arrays
 * for them. The sink makes the builders but neither side keeps a link to the other: a caller feeds
 * a builder, reads its text back as a host string and writes that to the sink itself. Lines are
 * therefore added only by the two write methods. The sink's line list is guarded by a lock, while
 * a builder's state is not. SinkLines and the exported functions read copies of the list.
 */
#include "host/framework/text_sink.h"

#include <atomic>
#include <cwchar>
#include <mutex>

#include "host/services/ComObject.h"
#include "host/services/HostString.h"

#define OX_EXPORT extern "C" __attribute__((visibility("default")))

namespace nux {

namespace {

// A null string, null characters or a length of 0 or less all come out as empty text, so the
// builders need no null checks of their own. The length decides where the text ends, not a
// terminator.
std::wstring Text(IWYKString* s) {
  if (!s) return {};
  const wchar_t* chars = s->GetChars();
  int n = s->Length();
  return chars && n > 0 ? std::wstring(chars, std::size_t(n)) : std::wstring();
}

// Makes a new string object at each call, so the getters can be called repeatedly without changing
// the builder.
HRESULT TextOut(const std::wstring& text, IWYKString** out) {
  if (!out) return E_POINTER;
  *out = host::HostStringRep::Create(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class CommandBuilder final : public host::ComObject<INUXCommandBuilder> {
 public:
  // Starts the text afresh and sets the argument count back to 0, which lets one builder serve
  // several commands in turn.
  HRESULT STDMETHODCALLTYPE Begin(IWYKString* target, IWYKString* command) override {
    text_ = Text(target) + L"." + Text(command);
    arguments_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddArgument(IWYKString* name, IWYKString* value, LONG type) override {
    std::wstring v = Text(value);
    // A string value that already opens with a quote is kept as given; abc becomes "abc" and an
    // empty value becomes a pair of quotes.
    if (type == kNUXArgString && (v.empty() || v.front() != L'"')) v = L"\"" + v + L"\"";
    // The count picks the separator: a space before the first argument, a comma before later ones.
    // Target T, command Run and arguments a = 1 and b = 2 give T.Run a:=1, b:=2.
    text_ += (arguments_++ == 0 ? L" " : L", ") + Text(name) + L":=" + v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetText(IWYKString** text) override { return TextOut(text_, text); }

 private:
  std::wstring text_;
  int arguments_ = 0;
};

class ArrayBuilder final : public host::ComObject<INUXArrayBuilder> {
 public:
  HRESULT STDMETHODCALLTYPE Begin(IWYKString* name) override {
    std::wstring n = Text(name);
    // The name is cut at its first space: "Flow rate" gives Flow_array. Without a space, find
    // answers npos and substr keeps the whole name.
    variable_ = n.substr(0, n.find(L' ')) + L"_array";
    elements_.clear();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddElement(IWYKString* element) override {
    elements_.push_back(Text(element));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** text) override {
    std::wstring d = variable_ + L" = {";
    // With no elements the declaration is still complete, ending in empty braces.
    for (std::size_t i = 0; i < elements_.size(); ++i) d += (i ? L", " : L"") + elements_[i];
    return TextOut(d + L"}", text);
  }
  HRESULT STDMETHODCALLTYPE GetVariableName(IWYKString** name) override { return TextOut(variable_, name); }

 private:
  std::wstring variable_;
  std::vector<std::wstring> elements_;
};

class ValueBuilder final : public host::ComObject<INUXValueBuilder> {
 public:
  HRESULT STDMETHODCALLTYPE Declare(IWYKString* variable, IWYKString* value, LONG type) override {
    std::wstring v = Text(value);
    // The same quoting as for command arguments in AddArgument, so a string looks alike in both.
    if (type == kNUXArgString && (v.empty() || v.front() != L'"')) v = L"\"" + v + L"\"";
    declaration_ = Text(variable) + L" = " + v;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDeclaration(IWYKString** text) override { return TextOut(declaration_, text); }

 private:
  std::wstring declaration_;
};

class TextSink final : public host::ComObject<INUXTextSink> {
 public:
  explicit TextSink(std::wstring target) : target_(std::move(target)) {}

  HRESULT STDMETHODCALLTYPE WriteLine(const wchar_t* text, DWORD flags) override { return Add(false, text, flags); }
  HRESULT STDMETHODCALLTYPE WriteDescriptionLine(const wchar_t* text, DWORD flags) override {
    return Add(true, text, flags);
  }
  HRESULT STDMETHODCALLTYPE CreateCommandBuilder(DWORD, INUXCommandBuilder** builder) override {
    return Make<CommandBuilder>(builder);
  }
  HRESULT STDMETHODCALLTYPE CreateArrayBuilder(DWORD, INUXArrayBuilder** builder) override {
    return Make<ArrayBuilder>(builder);
  }
  HRESULT STDMETHODCALLTYPE CreateValueBuilder(DWORD, INUXValueBuilder** builder) override {
    return Make<ValueBuilder>(builder);
  }
  HRESULT STDMETHODCALLTYPE GetTargetText(DWORD, IWYKString** text) override { return TextOut(target_, text); }

  // Returns a copy made under the lock, so the caller can walk it while further lines are written.
  std::vector<SinkLine> Lines() {
    std::lock_guard<std::mutex> g(lock_);
    return lines_;
  }

 private:
  // Creates a builder and passes its first reference to the caller; the flags given to the Create
  // methods play no part.
  template <class B, class Itf>
  static HRESULT Make(Itf** out) {
    if (!out) return E_POINTER;
    *out = new B;
    return S_OK;
  }
  HRESULT Add(bool description, const wchar_t* text, DWORD flags) {
    std::lock_guard<std::mutex> g(lock_);
    // Null text is still recorded, as a line with empty text, so the number of lines matches the
    // number of writes.
    lines_.push_back({description, flags, text ? std::wstring(text) : std::wstring()});
    return S_OK;
  }

  std::wstring target_;
  std::mutex lock_;
  std::vector<SinkLine> lines_;
};

}  // namespace

INUXTextSink* NewTextSink(const std::wstring& target) { return new TextSink(target); }

// The cast is unchecked, which is why the sink has to come from NewTextSink; a null sink gives no
// lines.
std::vector<SinkLine> SinkLines(INUXTextSink* sink) {
  return sink ? static_cast<TextSink*>(sink)->Lines() : std::vector<SinkLine>();
}

}  // namespace nux

// For the tests and the host program: a new text sink (one reference), and its
// lines as "W|flags|text" or "D|flags|text" (flags in hex), each ended by '\n';
// copies at most size - 1 characters and answers the length.
OX_EXPORT INUXTextSink* NuxCreateTextSink(const wchar_t* target) {
  return nux::NewTextSink(target ? target : L"");
}
OX_EXPORT int NuxTextSinkLines(INUXTextSink* sink, wchar_t* buffer, int size) {
  std::wstring all;
  for (const nux::SinkLine& line : nux::SinkLines(sink)) {
    wchar_t flags[16];
    std::swprintf(flags, 16, L"%X", unsigned(line.flags));
    // A plain line with flags 0x1F and text abc becomes W|1F|abc.
    all += (line.description ? L"D|" : L"W|") + std::wstring(flags) + L"|" + line.text + L"\n";
  }
  if (buffer && size > 0) {
    // One place is kept for the terminator: with 10 characters and a size of 5, 4 are copied and
    // 10 is returned. A call with a null buffer thus tells the size needed, less one.
    std::size_t n = all.size() < std::size_t(size - 1) ? all.size() : std::size_t(size - 1);
    all.copy(buffer, n);
    buffer[n] = 0;
  }
  return int(all.size());
}
