// Reads the statements of a resource script into resources. Supported: LANGUAGE,
// STRINGTABLE, VERSIONINFO, DIALOGEX (and DIALOG), MENU, and RCDATA or a named type
// (PNG, SVG, ...) taken from a file. Other statements (BITMAP, ICON, CURSOR,
// ACCELERATORS) get their handler when they are needed.
#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "tools/rc/lexer.h"
#include "tools/rc/script.h"

namespace oxrc {

class Parser {
 public:
  Parser(const Lexer& lexer, std::filesystem::path scriptDir);
  std::vector<Resource> Parse();

  // Used by the statement handlers.
  const Token& Peek(std::size_t ahead = 0) const;
  const Token& Next();
  bool IsWord(const char* word, std::size_t ahead = 0) const;  // identifier, case-insensitive
  bool IsPunct(char c, std::size_t ahead = 0) const;
  void ExpectPunct(char c);
  bool EatComma();
  void ExpectBegin();
  bool AtEnd();                  // END or }, consumed when true
  long long Expression();        // numbers with | + - ~ NOT and parentheses
  std::u32string StringValue();  // one or more adjacent string literals
  Id NameOrNumber();
  [[noreturn]] void Fail(const std::string& what) const;
  // Holds one more level of nesting (expressions, menus, blocks) while it
  // lives; a script nested deeper than the limit fails at the place.
  class Nest {
   public:
    explicit Nest(Parser& p);
    ~Nest() { --p_.nesting_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };
  // Checked arithmetic of expressions: an overflow fails at the place.
  long long Add(long long a, long long b) const;
  long long Subtract(long long a, long long b) const;
  long long Negate(long long a) const;
  std::uint16_t Language() const { return language_; }
  void OptionalStatements(std::uint16_t& language);  // LANGUAGE/CHARACTERISTICS/VERSION and memory flags
  std::filesystem::path ScriptDir() const { return scriptDir_; }

 private:
  void StringTable();
  void Version(const Id& name);
  void FileResource(const Id& type, const Id& name);
  void StripBitmapFileHeader(Resource& r);
  long long Primary();

  const std::vector<Token>& tokens_;
  std::filesystem::path scriptDir_;
  std::size_t pos_ = 0;
  int nesting_ = 0;
  std::uint16_t language_ = 0x0409;  // until a LANGUAGE statement says otherwise
  std::vector<Resource> out_;
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::vector<std::u32string>> strings_;  // (lang, block)
  std::vector<std::pair<std::uint16_t, std::uint16_t>> stringOrder_;  // blocks as first met in the script
};

}  // namespace oxrc
