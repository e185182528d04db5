// Tokens of a resource script after the small preprocessor: #include of headers
// (whose #define lines are read), #define/#undef, #ifdef/#ifndef/#if/#else/#endif
// with plain conditions, #pragma ignored; // and /* */ comments.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace oxrc {

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
  Tok kind = Tok::End;
  std::string text;       // identifier, punctuation or the number's spelling
  std::u32string str;     // decoded string literal
  long long number = 0;
  std::string where;      // "file:line"
};

class Lexer {
 public:
  Lexer(const std::filesystem::path& file, std::vector<std::filesystem::path> includeDirs);
  // The script is `text`, read as the file `name` (its #include lines are
  // looked up from name's folder).
  Lexer(const std::string& text, const std::filesystem::path& name, std::vector<std::filesystem::path> includeDirs);
  const std::vector<Token>& Tokens() const { return tokens_; }
  const std::map<std::string, std::string>& Defines() const { return defines_; }
  // Every file read, for the build's dependency list.
  const std::vector<std::filesystem::path>& Files() const { return files_; }

 private:
  void Predefine();
  void Finish(const std::filesystem::path& file);
  void ReadFile(const std::filesystem::path& file, bool tokensToo);
  void ReadText(std::string text, const std::filesystem::path& file, bool tokensToo);
  std::filesystem::path FindInclude(const std::string& name, const std::filesystem::path& from) const;
  void Directive(const std::string& line, const std::filesystem::path& file, int lineNo, bool tokensToo);
  void Tokenize(const std::string& text, const std::string& fileName, int firstLine);
  bool Active() const;
  long long EvalCondition(const std::string& expr, const std::string& where) const;

  std::vector<std::filesystem::path> includeDirs_;
  std::vector<Token> tokens_;
  std::map<std::string, std::string> defines_;
  std::vector<std::filesystem::path> files_;
  struct Cond {
    bool active;
    bool taken;
  };
  std::vector<Cond> conds_;
};

}  // namespace oxrc
