/*
 * Compiles a version statement in two steps: the script is first read into a tree of Nodes, then
 * the tree is written out as nested binary blocks. ParseVersionInfo gathers the fixed numbers into
 * the root's value, while Block and Value fill the children by recursion. Write runs only once the
 * tree is complete, because a node's length covers its children.
 */
#include "tools/rc/versioninfo.h"

#include <cstring>

#include "tools/rc/parser.h"

namespace oxrc {

namespace {

// valueLength is kept apart from value.size() because its unit differs: characters for a text,
// bytes for binary data.
struct Node {
  std::u32string key;
  bool text = false;
  std::vector<unsigned char> value;
  std::uint16_t valueLength = 0;
  std::vector<Node> children;
};

void Write(const Node& n, std::vector<unsigned char>& out) {
  // An offset, not a pointer, since appending may reallocate the buffer. With 4-byte wchar_t, key
  // "A" and text "x" take 8 + 8 + 8 = 24 bytes, and 24 is patched in here.
  std::size_t start = out.size();
  Append<std::uint16_t>(out, 0);  // patched below
  Append<std::uint16_t>(out, n.valueLength);
  Append<std::uint16_t>(out, n.text ? 1 : 0);
  Append<std::uint16_t>(out, 0);
  for (char32_t c : n.key) Append<wchar_t>(out, static_cast<wchar_t>(c));
  Append<wchar_t>(out, 0);
  // Padding is measured from the start of the buffer. That also aligns within the node, because
  // the root starts at 0 and each child starts after padding.
  PadTo(out, 4);
  out.insert(out.end(), n.value.begin(), n.value.end());
  PadTo(out, 4);
  for (auto& c : n.children) Write(c, out);
  std::size_t length = out.size() - start;
  if (length > 0xFFFF) throw Error("version block too large");
  auto len16 = static_cast<std::uint16_t>(length);
  std::memcpy(out.data() + start, &len16, sizeof len16);
}

void Value(Parser& p, Node& n) {
  n.key = p.StringValue();
  if (!p.EatComma()) {
    n.text = true;  // a value without data is an empty text
    n.valueLength = 0;
    return;
  }
  if (p.Peek().kind == Tok::String) {
    std::u32string s = p.StringValue();
    while (!s.empty() && s.back() == 0) s.pop_back();  // "...\0" is the usual spelling of the terminator
    n.text = true;
    for (char32_t c : s) Append<wchar_t>(n.value, static_cast<wchar_t>(c));
    // Trailing zeros were stripped, so exactly one terminator is stored: "1.0\0" becomes three
    // characters with a length of 4.
    Append<wchar_t>(n.value, 0);
    n.valueLength = static_cast<std::uint16_t>(s.size() + 1);
    return;
  }
  do {
    // The size is chosen from the first token, before Expression consumes it: 5 takes 2 bytes and
    // 5L takes 4.
    bool dword = p.Peek().kind == Tok::Number && !p.Peek().text.empty() &&
                 (p.Peek().text.back() == 'L' || p.Peek().text.back() == 'l');
    long long v = p.Expression();
    if (dword) Append<std::uint32_t>(n.value, static_cast<std::uint32_t>(v));
    else Append<std::uint16_t>(n.value, static_cast<std::uint16_t>(v));
  } while (p.EatComma());
  n.valueLength = static_cast<std::uint16_t>(n.value.size());
}

void Block(Parser& p, Node& n) {
  // Limits the depth of the tree, and so also the recursion of Write over it.
  Parser::Nest nest(p);
  n.key = p.StringValue();
  n.text = true;
  p.ExpectBegin();
  while (!p.AtEnd()) {
    Node child;
    if (p.IsWord("BLOCK")) {
      p.Next();
      Block(p, child);
    } else if (p.IsWord("VALUE")) {
      p.Next();
      Value(p, child);
    } else {
      p.Fail("expected BLOCK or VALUE");
    }
    n.children.push_back(std::move(child));
  }
}

}  // namespace

Resource ParseVersionInfo(Parser& p, std::uint16_t& language) {
  std::uint32_t fixed[13] = {0xFEEF04BDu, 0x00010000u};
  // Packs four 16-bit parts into two words: 1,2,3,4 gives 0x00010002 and 0x00030004. Parts left
  // off the end stay 0.
  auto pair = [&](int at) {
    long long v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      v[i] = p.Expression() & 0xFFFF;
      if (i < 3 && !p.EatComma()) break;
    }
    fixed[at] = static_cast<std::uint32_t>((v[0] << 16) | v[1]);
    fixed[at + 1] = static_cast<std::uint32_t>((v[2] << 16) | v[3]);
  };
  // The statements may come in any order, and a repeated one overwrites the earlier value. The
  // first other token ends the loop and must open the block.
  for (;;) {
    if (p.IsWord("FILEVERSION")) {
      p.Next();
      pair(2);
    } else if (p.IsWord("PRODUCTVERSION")) {
      p.Next();
      pair(4);
    } else if (p.IsWord("FILEFLAGSMASK")) {
      p.Next();
      fixed[6] = static_cast<std::uint32_t>(p.Expression());
    } else if (p.IsWord("FILEFLAGS")) {
      p.Next();
      fixed[7] = static_cast<std::uint32_t>(p.Expression());
    } else if (p.IsWord("FILEOS")) {
      p.Next();
      fixed[8] = static_cast<std::uint32_t>(p.Expression());
    } else if (p.IsWord("FILETYPE")) {
      p.Next();
      fixed[9] = static_cast<std::uint32_t>(p.Expression());
    } else if (p.IsWord("FILESUBTYPE")) {
      p.Next();
      fixed[10] = static_cast<std::uint32_t>(p.Expression());
    } else if (p.IsWord("LANGUAGE")) {
      p.OptionalStatements(language);
    } else {
      break;
    }
  }
  Node root;
  root.key = U"VS_VERSION_INFO";
  for (auto w : fixed) Append<std::uint32_t>(root.value, w);
  root.valueLength = static_cast<std::uint16_t>(sizeof fixed);
  p.ExpectBegin();
  while (!p.AtEnd()) {
    if (!p.IsWord("BLOCK")) p.Fail("expected BLOCK");
    p.Next();
    Node child;
    Block(p, child);
    root.children.push_back(std::move(child));
  }
  Resource r;
  r.type.number = kRtVersion;
  // The size error from Write carries no place, so it is thrown again through Fail, which adds
  // one.
  try {
    Write(root, r.data);
  } catch (const Error& e) {
    p.Fail(e.what());
  }
  return r;
}

}  // namespace oxrc
