/*
 * Turns a script and the files it includes into one flat list of tokens. ReadFile and ReadText
 * strip comments and split the text into directives and runs of ordinary lines; Directive keeps
 * the macros in defines_ and the open conditions in conds_, and Tokenize expands macros while it
 * cuts a run into tokens. Both tables are shared by all files, so an included file sees and
 * changes the includer's state. Predefine has to run before any text is read, and Finish after all
 * of it.
 */
#include "tools/rc/lexer.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

#include "tools/rc/script.h"

namespace oxrc {
namespace fs = std::filesystem;

namespace {

// Removes comments, keeping line breaks and string literals.
std::string StripComments(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size();) {
    char c = in[i];
    if (c == '"') {
      out += c;
      ++i;
      // A literal ends at the line break at the latest, so a missing quote cannot hide comments on
      // later lines.
      while (i < in.size() && in[i] != '\n') {
        out += in[i];
        if (in[i] == '"') {
          if (i + 1 < in.size() && in[i + 1] == '"') {  // "" inside a literal
            out += in[++i];
            ++i;
            continue;
          }
          ++i;
          break;
        }
        // An escaped character is copied together with its backslash, so the quote in \" does not
        // end the literal and a // after it is kept.
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] != '\n') out += in[++i];
        ++i;
      }
    } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
      while (i < in.size() && in[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
      i += 2;
      while (i < in.size() && !(in[i] == '*' && i + 1 < in.size() && in[i + 1] == '/')) {
        // Line breaks inside a block comment are kept so that later line numbers stay right.
        if (in[i] == '\n') out += '\n';
        ++i;
      }
      i += 2;
      out += ' ';
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Decodes one UTF-8 sequence at s[i]; invalid bytes are taken as Latin-1.
char32_t DecodeUtf8(const std::string& s, std::size_t& i) {
  // The lead byte gives the number of bytes that follow, and the mask keeps its payload bits. For
  // C3 A9, extra is 1, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives 0xE9.
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF8 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return c;
  }
  char32_t v = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh.
      ++i;
      return c;
    }
    v = (v << 6) | (d & 0x3F);
  }
  i += extra + 1;
  return v;
}

// How deep a #if expression may nest, and how much work one #if or one
// macro use may take: past these a script is refused, not followed.
constexpr int kMaxNesting = 200;
constexpr long kMaxSteps = 1L << 14;

// The cast matters because the <cctype> functions are undefined for negative values other than
// EOF, which a signed char can hold.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

Lexer::Lexer(const fs::path& file, std::vector<fs::path> includeDirs) : includeDirs_(std::move(includeDirs)) {
  Predefine();
  ReadFile(file, true);
  Finish(file);
}

Lexer::Lexer(const std::string& text, const fs::path& name, std::vector<fs::path> includeDirs)
    : includeDirs_(std::move(includeDirs)) {
  Predefine();
  // ReadFile is not used here, so the name is recorded by hand. It need not exist as a file, but
  // its parent directory is where quoted includes are looked for first.
  files_.push_back(name);
  ReadText(text, name, true);
  Finish(name);
}

void Lexer::Predefine() {
  // Names the resource headers of the platform would define; plain numbers.
  static const char* const kPredefined[][2] = {
      {"RC_INVOKED", "1"},          {"VS_VERSION_INFO", "1"},    {"VS_FFI_FILEFLAGSMASK", "0x3FL"},
      {"VS_FF_DEBUG", "0x1L"},      {"VS_FF_PRERELEASE", "0x2L"}, {"VS_FF_PATCHED", "0x4L"},
      {"VS_FF_PRIVATEBUILD", "0x8L"}, {"VS_FF_INFOINFERRED", "0x10L"}, {"VS_FF_SPECIALBUILD", "0x20L"},
      {"VOS_UNKNOWN", "0x0L"},      {"VOS__WINDOWS32", "0x4L"},  {"VOS_NT", "0x40000L"},
      {"VOS_NT_WINDOWS32", "0x40004L"}, {"VFT_UNKNOWN", "0x0L"}, {"VFT_APP", "0x1L"},
      {"VFT_DLL", "0x2L"},          {"VFT2_UNKNOWN", "0x0L"},    {"LANG_NEUTRAL", "0x00"},
      {"LANG_ENGLISH", "0x09"},     {"LANG_GERMAN", "0x07"},     {"LANG_FRENCH", "0x0c"},
      {"LANG_SPANISH", "0x0a"},     {"LANG_ITALIAN", "0x10"},    {"LANG_JAPANESE", "0x11"},
      {"SUBLANG_NEUTRAL", "0x00"},  {"SUBLANG_DEFAULT", "0x01"}, {"SUBLANG_SYS_DEFAULT", "0x02"},
      {"SUBLANG_ENGLISH_US", "0x01"}, {"SUBLANG_ENGLISH_UK", "0x02"}, {"SUBLANG_GERMAN", "0x01"},
      {"SUBLANG_FRENCH", "0x01"},   {"SUBLANG_SPANISH", "0x01"}, {"SUBLANG_SPANISH_MODERN", "0x03"},
  };
  // Values are kept as text and tokenized at each use, so the L suffix is dealt with there. A
  // #define in the script replaces an entry.
  for (auto& d : kPredefined) defines_[d[0]] = d[1];
}

void Lexer::Finish(const fs::path& file) {
  // Conditions are checked once, after all files, because conds_ is not kept per file.
  if (!conds_.empty()) throw Error(file.string() + ": #if without #endif");
  Token end;
  end.kind = Tok::End;
  end.where = file.string() + ": end of file";
  tokens_.push_back(end);
}

// Text counts only if all enclosing conditions hold; with none open it is active.
bool Lexer::Active() const {
  for (auto& c : conds_)
    if (!c.active) return false;
  return true;
}

// Looks beside the including file first, then through includeDirs_ in order, and returns an empty
// path when nothing fits. With the error_code overload, a path that cannot be examined counts as
// not found instead of throwing.
fs::path Lexer::FindInclude(const std::string& name, const fs::path& from) const {
  std::error_code ec;
  fs::path local = from.parent_path() / name;
  if (fs::is_regular_file(local, ec)) return local;
  for (auto& d : includeDirs_)
    if (fs::is_regular_file(d / name, ec)) return d / name;
  return {};
}

void Lexer::ReadFile(const fs::path& file, bool tokensToo) {
  // A header gives only its #define lines: reading it again adds nothing (and a
  // pair of headers that include each other would not end).
  if (!tokensToo)
    for (auto& f : files_) {
      std::error_code ec;
      // Compares the files themselves, not their spelling, so one header reached by two different
      // paths is still recognised.
      if (fs::equivalent(f, file, ec)) return;
    }
  // A file read for its tokens is not skipped when it comes up again, so this limit is what stops
  // a script that includes itself.
  if (files_.size() > 64) throw Error(file.string() + ": includes nested too deeply");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Error("cannot open " + file.string());
  // Recorded before the text is read, so that a header that leads back to itself is already known.
  files_.push_back(file);
  std::stringstream ss;
  ss << in.rdbuf();
  ReadText(ss.str(), file, tokensToo);
}

void Lexer::ReadText(std::string text, const fs::path& file, bool tokensToo) {
  // A byte order mark left in place would stand before a # on the first line, and the directive
  // would not be recognised.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // Done before the split into lines because a block comment can span several, and a # inside one
  // must not count as a directive.
  text = StripComments(text);

  std::istringstream lines(text);
  std::string line, pending;
  int lineNo = 0, pendingLine = 1;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The file is opened in binary mode, so getline leaves the carriage return of a CRLF line in
    // place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') {
      std::string directive = line.substr(first + 1);
      while (!directive.empty() && directive.back() == '\\' && std::getline(lines, line)) {
        ++lineNo;
        directive.pop_back();
        directive += line;
      }
      // The lines collected so far must be tokenized with the macros as they stand before this
      // directive: an X above #define X 2 stays an identifier, and one below it becomes 2.
      if (tokensToo && !pending.empty()) {
        Tokenize(pending, file.string(), pendingLine);
        pending.clear();
      }
      Directive(directive, file, lineNo, tokensToo);
      pendingLine = lineNo + 1;
      continue;
    }
    if (!tokensToo || !Active()) {
      // A skipped line leaves an empty one behind, so tokens after it still get the right line
      // number.
      pending += '\n';
      continue;
    }
    if (pending.empty()) pendingLine = lineNo;
    pending += line;
    pending += '\n';
  }
  if (tokensToo && Active() && !pending.empty()) Tokenize(pending, file.string(), pendingLine);
}

// The conditional directives come before the test of Active, since nested ones must be counted
// even in skipped text or an inner #endif would close the outer #if. The others have no effect
// there, not even #error or an unknown word.
void Lexer::Directive(const std::string& text, const fs::path& file, int lineNo, bool tokensToo) {
  std::string where = file.string() + ":" + std::to_string(lineNo);
  std::istringstream in(text);
  std::string word;
  in >> word;
  std::string rest;
  std::getline(in, rest);
  auto trim = [](std::string s) {
    std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  rest = trim(rest);

  if (word == "ifdef" || word == "ifndef") {
    bool def = defines_.count(rest) != 0;
    bool on = word == "ifdef" ? def : !def;
    // The first value says whether the current branch is read, the second whether a branch was
    // already chosen. For #if 0, #elif 1, #else the pair goes from false, false to true, true and
    // then false, true.
    conds_.push_back({on, on});
  } else if (word == "if") {
    bool on = EvalCondition(rest, where) != 0;
    conds_.push_back({on, on});
  } else if (word == "elif") {
    if (conds_.empty()) throw Error(where + ": #elif without #if");
    // Once a branch was taken, the condition of a later #elif is not evaluated at all.
    bool on = !conds_.back().taken && EvalCondition(rest, where) != 0;
    conds_.back().active = on;
    conds_.back().taken = conds_.back().taken || on;
  } else if (word == "else") {
    if (conds_.empty()) throw Error(where + ": #else without #if");
    conds_.back().active = !conds_.back().taken;
    conds_.back().taken = true;
  } else if (word == "endif") {
    if (conds_.empty()) throw Error(where + ": #endif without #if");
    conds_.pop_back();
  } else if (!Active()) {
    return;
  } else if (word == "define") {
    std::size_t n = 0;
    while (n < rest.size() && IsIdentChar(rest[n])) ++n;
    if (n == 0) throw Error(where + ": #define without a name");
    // Only a parenthesis directly after the name makes a macro function-like; #define A (1) has a
    // blank there and is stored with the value (1).
    if (n < rest.size() && rest[n] == '(') return;  // function-like macros are not used by scripts
    // A name without a value is stored with an empty one: it counts as defined, is 0 in #if and
    // expands to no tokens.
    defines_[rest.substr(0, n)] = trim(rest.substr(n));
  } else if (word == "undef") {
    defines_.erase(rest);
  } else if (word == "include") {
    if (rest.size() < 2 || (rest.front() != '"' && rest.front() != '<')) throw Error(where + ": bad #include");
    std::string name = rest.substr(1, rest.find_first_of("\">", 1) - 1);
    fs::path found = FindInclude(name, file);
    if (found.empty()) {
      if (rest.front() == '<') return;  // platform headers are not needed here
      throw Error(where + ": cannot find " + name);
    }
    std::string ext = found.extension().string();
    bool header = ext == ".h" || ext == ".hpp" || ext == ".hh";
    // Below a header tokensToo stays false whatever the extension, so a script included from a
    // header yields no tokens either.
    ReadFile(found, tokensToo && !header);
  } else if (word == "pragma" || word == "error" || word == "line" || word.empty()) {
    if (word == "error") throw Error(where + ": #error " + rest);
  } else {
    throw Error(where + ": unknown directive #" + word);
  }
}

// A recursive descent with one method per precedence level, from Or down to Unary, which bind ever
// tighter. A macro's value is evaluated by a P of its own, so it acts as though it stood in
// parentheses.
long long Lexer::EvalCondition(const std::string& expr, const std::string& where) const {
  // defined(X), defined X, names (0 when undefined), numbers, !, &&, ||, ==, !=, parentheses.
  // Shared by the expressions of the macros a condition names.
  struct Budget {
    // nesting falls again when a level is left, while steps only grows. The second limit catches
    // macros that name each other several times over, which stay shallow but multiply the work.
    int nesting = 0;
    long steps = 0;
  };
  struct P {
    const Lexer& lx;
    const std::string& s;
    const std::string& where;
    Budget& budget;
    std::size_t i = 0;
    int depth = 0;
    // One level deeper for the life of the object.
    struct Nest {
      Budget& b;
      Nest(Budget& budget, const std::string& where) : b(budget) {
        if (++b.nesting > kMaxNesting) {
          // Undone by hand because the destructor does not run for an object whose constructor
          // throws.
          --b.nesting;
          throw Error(where + ": #if expression nested too deeply");
        }
        if (++b.steps > kMaxSteps) {
          --b.nesting;
          throw Error(where + ": #if expression takes too long to evaluate");
        }
      }
      ~Nest() { --b.nesting; }
    };
    void Skip() {
      while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool Eat(const char* t) {
      Skip();
      std::size_t n = std::char_traits<char>::length(t);
      if (s.compare(i, n, t) == 0) {
        i += n;
        return true;
      }
      return false;
    }
    long long Or() {
      long long v = And();
      while (Eat("||")) v = (And() != 0) || v;
      return v;
    }
    long long And() {
      long long v = Eq();
      while (Eat("&&")) v = (Eq() != 0) && v;
      return v;
    }
    long long Eq() {
      long long v = Unary();
      for (;;) {
        // Comparisons group from the left: 2 == 2 == 1 becomes 1 == 1 and yields 1.
        if (Eat("==")) v = v == Unary();
        else if (Eat("!=")) v = v != Unary();
        else return v;
      }
    }
    long long Unary() {
      Nest nest(budget, where);
      if (Eat("!")) return !Unary();
      if (Eat("(")) {
        long long v = Or();
        if (!Eat(")")) throw Error(where + ": missing ) in #if");
        return v;
      }
      Skip();
      if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        std::size_t used = 0;
        long long v = 0;
        try {
          // Base 0 takes the base from the prefix: 0x10 is 16, 010 is 8.
          v = std::stoll(s.substr(i), &used, 0);
        } catch (const std::out_of_range&) {
          throw Error(where + ": number out of range in #if");
        }
        i += used;
        while (i < s.size() && (s[i] == 'L' || s[i] == 'l' || s[i] == 'U' || s[i] == 'u')) ++i;
        return v;
      }
      std::size_t start = i;
      while (i < s.size() && IsIdentChar(s[i])) ++i;
      std::string name = s.substr(start, i - start);
      if (name.empty()) throw Error(where + ": bad #if expression");
      // Handled ahead of the lookup, since the operand is asked about by name and must not be
      // replaced by its value.
      if (name == "defined") {
        bool paren = Eat("(");
        Skip();
        std::size_t a = i;
        while (i < s.size() && IsIdentChar(s[i])) ++i;
        bool d = lx.defines_.count(s.substr(a, i - a)) != 0;
        if (paren && !Eat(")")) throw Error(where + ": missing ) in #if");
        return d;
      }
      auto it = lx.defines_.find(name);
      // The depth limit gives a macro that leads back to itself the value 0 instead of an endless
      // recursion.
      if (it == lx.defines_.end() || it->second.empty() || depth > 16) return 0;
      P inner{lx, it->second, where, budget};
      inner.depth = depth + 1;
      return inner.Or();
    }
  };
  Budget budget;
  P p{*this, expr, where, budget};
  return p.Or();
}

// Appends to tokens_, with run calling itself for the text of each macro. The names in expanding
// form the stack of macros being expanded; while it is empty, run is in the script's own text.
void Lexer::Tokenize(const std::string& text, const std::string& fileName, int firstLine) {
  int line = firstLine;
  std::vector<std::string> expanding;
  long steps = 0;  // of the macro use being expanded
  auto tooMuch = [&](const Token& t) {
    throw Error(t.where + ": macro " + expanding.front() + " expands to too much");
  };
  auto push = [&](const Token& t) {
    // Tokens written directly in the script are not counted, so the limit bears on macros and not
    // on the length of a script.
    if (!expanding.empty() && ++steps > kMaxSteps) tooMuch(t);
    tokens_.push_back(t);
  };
  // Appends the tokens of `s`, expanding object-like macros (not recursively into themselves).
  std::function<void(const std::string&)> run = [&](const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == '\n') {
        // Line breaks count only in the script's own text, so tokens from a macro carry the line
        // where it was used.
        if (expanding.empty()) ++line;
        ++i;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++i;
        continue;
      }
      Token t;
      t.where = fileName + ":" + std::to_string(line);
      // Tested before identifiers, or the L of L"text" would become a token of its own. The prefix
      // is dropped, since strings are held in 32-bit characters anyway.
      bool wide = (c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"';
      if (c == '"' || wide) {
        if (wide) ++i;
        ++i;
        t.kind = Tok::String;
        for (;;) {
          if (i >= s.size() || s[i] == '\n') throw Error(t.where + ": unterminated string");
          char d = s[i];
          if (d == '"') {
            // A doubled quote stands for one: "a""b" gives a"b.
            if (i + 1 < s.size() && s[i + 1] == '"') {
              t.str += U'"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (d == '\\' && i + 1 < s.size()) {
            char e = s[i + 1];
            i += 2;
            switch (e) {
              case 'n': t.str += U'\n'; break;
              case 't': t.str += U'\t'; break;
              case 'r': t.str += U'\r'; break;
              case 'a': t.str += U'\a'; break;
              case 'b': t.str += U'\b'; break;
              case '\\': t.str += U'\\'; break;
              case '"': t.str += U'"'; break;
              case '\'': t.str += U'\''; break;
              case 'x':
              case 'X': {
                char32_t v = 0;
                int n = 0;
                // Takes as many hex digits as follow, up to the eight that fill 32 bits, so \x41BC
                // is one character and not A followed by BC.
                while (n < 8 && i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                  v = v * 16 + char32_t(std::stoi(std::string(1, s[i]), nullptr, 16));
                  ++i;
                  ++n;
                }
                if (n == 0) throw Error(t.where + ": \\x without digits");
                t.str += v;
                break;
              }
              default:
                if (e >= '0' && e <= '7') {
                  char32_t v = char32_t(e - '0');
                  // Octal takes at most three digits in all: \101 goes 1, 8, 65 and yields A.
                  for (int n = 0; n < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n) v = v * 8 + char32_t(s[i++] - '0');
                  t.str += v;
                } else {
                  // An unknown escape stands for its character, without the backslash.
                  t.str += char32_t(static_cast<unsigned char>(e));
                }
            }
            continue;
          }
          t.str += DecodeUtf8(s, i);
        }
        push(t);
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        std::size_t a = i;
        while (i < s.size() && IsIdentChar(s[i])) ++i;
        t.kind = Tok::Number;
        t.text = s.substr(a, i - a);
        std::string digits = t.text;
        // Suffixes go before the conversion, which must then use up all that is left: 0x3FL
        // becomes 0x3F and yields 63.
        while (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' ||
                                   digits.back() == 'u'))
          digits.pop_back();
        std::size_t used = 0;
        try {
          t.number = std::stoll(digits, &used, 0);
        } catch (...) {
          used = 0;
        }
        if (used != digits.size() || digits.empty()) throw Error(t.where + ": bad number " + t.text);
        push(t);
      } else if (IsIdentStart(c)) {
        std::size_t a = i;
        while (i < s.size() && IsIdentChar(s[i])) ++i;
        std::string name = s.substr(a, i - a);
        auto it = defines_.find(name);
        bool busy = false;
        for (auto& e : expanding) busy = busy || e == name;
        // A name already being expanded stays an identifier. With A defined as B and B as A, a use
        // of A goes to B and ends as the identifier A.
        if (it != defines_.end() && !busy && expanding.size() < 32) {
          if (expanding.empty()) steps = 0;
          // Nested uses count as steps too, because macros that expand to nothing never reach
          // push.
          if (!expanding.empty() && ++steps > kMaxSteps) tooMuch(t);
          expanding.push_back(name);
          // The stored text is passed by reference, which holds because defines_ does not change
          // during Tokenize.
          run(it->second);
          expanding.pop_back();
          continue;
        }
        t.kind = Tok::Ident;
        t.text = name;
        push(t);
      } else {
        // Punctuation is cut into single characters, so << reaches the parser as two tokens.
        t.kind = Tok::Punct;
        t.text = std::string(1, c);
        ++i;
        push(t);
      }
    }
  };
  run(text);
}

}  // namespace oxrc
