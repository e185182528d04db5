/*
 * Turns dialog and menu statements read from a Parser into the bytes of a Resource. ParseDialog
 * first gathers the header statements and the controls in Item values and writes them afterwards,
 * because the final style and the item count stand ahead of the items in the output. Small readers
 * such as Style, Text and ClassName each consume one operand, so the order of their calls is the
 * grammar. ParseMenu writes two leading words and leaves the rest to MenuItems, which calls itself
 * for popups and buffers each level until its last entry is known.
 */
#include "tools/rc/dialog.h"

#include "tools/rc/parser.h"

namespace oxrc {

namespace {

constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kGroup = 0x00020000, kTabStop = 0x00010000,
                        kBorder = 0x00800000, kPopup = 0x80000000, kSysMenu = 0x00080000, kCaption = 0x00C00000,
                        kSetFont = 0x40;

// Either a number or a text, as isOrd says. A default one is the empty text, so a menu, class or
// caption the script leaves out is written as a single 32-bit 0.
struct SzOrOrd {
  bool isOrd = false;
  std::uint16_t ord = 0;
  std::u32string text;
};

// Both forms use 32-bit units, the 0xFFFF marker included: ordinal 0x80 takes eight bytes and the
// text OK takes twelve.
void Put(std::vector<unsigned char>& out, const SzOrOrd& s) {
  if (s.isOrd) {
    Append<std::uint32_t>(out, 0xFFFF);
    Append<std::uint32_t>(out, s.ord);
    return;
  }
  for (char32_t c : s.text) Append<std::uint32_t>(out, c);
  Append<std::uint32_t>(out, 0);
}

// Reads one operand and stops before a |, so that Style can look for NOT ahead of each term.
// Inside parentheses a whole expression is taken.
long long Term(Parser& p) {
  Parser::Nest nest(p);
  if (p.IsPunct('(')) {
    p.Next();
    long long v = p.Expression();
    p.ExpectPunct(')');
    return v;
  }
  if (p.IsPunct('~')) {
    p.Next();
    return ~Term(p);
  }
  if (p.IsPunct('-')) {
    p.Next();
    return p.Negate(Term(p));
  }
  if (p.Peek().kind != Tok::Number) p.Fail("expected a style, found '" + p.Peek().text + "'");
  return p.Next().number;
}

// Styles: terms joined by |, where NOT x takes x away from what the statement
// sets by default.
std::uint32_t Style(Parser& p, std::uint32_t base) {
  // Terms apply from left to right to the running value, so a later one can undo an earlier one.
  // From 0x50000000, NOT 0x10000000 | 0x00800000 gives 0x40000000 and then 0x40800000.
  std::uint32_t v = base;
  for (;;) {
    bool neg = false;
    if (p.IsWord("NOT")) {
      p.Next();
      neg = true;
    }
    auto t = static_cast<std::uint32_t>(Term(p));
    if (neg) v &= ~t;
    else v |= t;
    if (!p.IsPunct('|')) return v;
    p.Next();
  }
}

SzOrOrd Text(Parser& p) {
  SzOrOrd s;
  if (p.Peek().kind == Tok::String) {
    s.text = p.StringValue();
  } else {
    long long v = p.Expression();
    s.isOrd = true;
    s.ord = static_cast<std::uint16_t>(v);
  }
  return s;
}

// A predefined class name is matched without regard to ASCII case and becomes its number: Button
// is raised to BUTTON and yields 0x80. Other names keep their spelling, since the raised copy
// serves just for the comparison.
SzOrOrd ClassName(Parser& p) {
  SzOrOrd s;
  std::u32string name;
  if (p.Peek().kind == Tok::String) {
    name = p.StringValue();
  } else if (p.Peek().kind == Tok::Ident) {
    for (char c : p.Next().text) name += char32_t(static_cast<unsigned char>(c));
  } else {
    s.isOrd = true;
    s.ord = static_cast<std::uint16_t>(p.Expression());
    return s;
  }
  std::u32string upper;
  for (char32_t c : name) upper += (c >= U'a' && c <= U'z') ? char32_t(c - 32) : c;
  static const std::pair<const char32_t*, std::uint16_t> kAtoms[] = {
      {U"BUTTON", 0x80}, {U"EDIT", 0x81}, {U"STATIC", 0x82}, {U"LISTBOX", 0x83}, {U"SCROLLBAR", 0x84}, {U"COMBOBOX", 0x85}};
  for (auto& [n, a] : kAtoms)
    if (upper == n) {
      s.isOrd = true;
      s.ord = a;
      return s;
    }
  s.text = name;
  return s;
}

// Holds the dialog's own header values as well as a control; for the dialog, id, cls and title
// stay unused.
struct Item {
  std::uint32_t help = 0, exStyle = 0, style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t id = 0;
  SzOrOrd cls, title;
};

std::int16_t Coord(Parser& p) {
  long long v = p.Expression();
  // Tested before the cast, which would wrap: 32768 would become -32768.
  if (v < -32768 || v > 32767) p.Fail("coordinate out of range");
  return static_cast<std::int16_t>(v);
}

void Rect(Parser& p, Item& it) {
  it.x = Coord(p);
  p.EatComma();
  it.y = Coord(p);
  p.EatComma();
  it.cx = Coord(p);
  p.EatComma();
  it.cy = Coord(p);
}

// The statements that name their class and default style.
struct Kind {
  // hasText tells whether a title comes before the id. The child and visible bits are added by
  // ParseDialog, so PUSHBUTTON starts out as 0x50010000.
  const char* word;
  std::uint16_t cls;
  std::uint32_t style;
  bool hasText;
};
const Kind kKinds[] = {
    {"LTEXT", 0x82, 0x0 | kGroup, true},          {"RTEXT", 0x82, 0x2 | kGroup, true},
    {"CTEXT", 0x82, 0x1 | kGroup, true},          {"PUSHBUTTON", 0x80, 0x0 | kTabStop, true},
    {"DEFPUSHBUTTON", 0x80, 0x1 | kTabStop, true}, {"CHECKBOX", 0x80, 0x2 | kTabStop, true},
    {"AUTOCHECKBOX", 0x80, 0x3 | kTabStop, true}, {"RADIOBUTTON", 0x80, 0x4, true},
    {"AUTORADIOBUTTON", 0x80, 0x9, true},         {"STATE3", 0x80, 0x5 | kTabStop, true},
    {"AUTO3STATE", 0x80, 0x6 | kTabStop, true},   {"GROUPBOX", 0x80, 0x7, true},
    {"PUSHBOX", 0x80, 0xA | kTabStop, true},      {"EDITTEXT", 0x81, kBorder | kTabStop, false},
    {"COMBOBOX", 0x85, 0x1 | kTabStop, false},    {"LISTBOX", 0x83, 0x1 | kBorder, false},
    {"SCROLLBAR", 0x84, 0x0, false},              {"ICON", 0x82, 0x3, true},
};

}  // namespace

Resource ParseDialog(Parser& p, const Id& name, bool extended) {
  Resource r;
  r.type.number = kRtDialog;
  r.name = name;
  r.language = p.Language();
  Item dlg;
  Rect(p, dlg);
  if (extended && p.EatComma()) dlg.help = static_cast<std::uint32_t>(p.Expression());
  bool styled = false, captioned = false, font = false;
  std::uint16_t pointSize = 0, weight = 0;
  std::uint8_t italic = 0, charset = 1;
  std::u32string face;
  SzOrOrd menu, cls, caption;
  // Header statements come in any order, and a repeated one replaces the values it sets again. The
  // first word that is none of them ends the loop and must open the body.
  for (;;) {
    if (p.IsWord("STYLE")) {
      p.Next();
      // The base is 0 because a STYLE statement replaces the default style instead of adding to
      // it.
      dlg.style = Style(p, 0);
      styled = true;
    } else if (p.IsWord("EXSTYLE")) {
      p.Next();
      dlg.exStyle = Style(p, 0);
    } else if (p.IsWord("CAPTION")) {
      p.Next();
      caption.text = p.StringValue();
      captioned = true;
    } else if (p.IsWord("FONT")) {
      p.Next();
      pointSize = static_cast<std::uint16_t>(p.Expression());
      p.EatComma();
      face = p.StringValue();
      font = true;
      // The three values are positional: italic and charset are looked for only once a weight was
      // given. Without them weight and italic stay 0 and charset stays 1.
      if (p.EatComma()) {
        weight = static_cast<std::uint16_t>(p.Expression());
        if (p.EatComma()) italic = static_cast<std::uint8_t>(p.Expression());
        if (p.EatComma()) charset = static_cast<std::uint8_t>(p.Expression());
      }
    } else if (p.IsWord("MENU")) {
      p.Next();
      Id m = p.NameOrNumber();
      menu.isOrd = m.isNumber;
      menu.ord = m.number;
      menu.text = m.text;
    } else if (p.IsWord("CLASS")) {
      p.Next();
      cls = ClassName(p);
    } else if (p.IsWord("LANGUAGE") || p.IsWord("CHARACTERISTICS") || p.IsWord("VERSION")) {
      p.OptionalStatements(r.language);
    } else {
      break;
    }
  }
  // Decided after the loop, since CAPTION may come before STYLE. With a caption and no STYLE the
  // result is 0x80880000 | 0x00C00000 = 0x80C80000; a STYLE that was given gets no caption bits
  // added.
  if (!styled) dlg.style = kPopup | kBorder | kSysMenu;
  if (captioned && !styled) dlg.style |= kCaption;
  // Announces the font block, which is written further down under the same flag; the two must stay
  // together.
  if (font) dlg.style |= kSetFont;
  std::vector<Item> items;
  p.ExpectBegin();
  while (!p.AtEnd()) {
    Item it;
    if (p.IsWord("CONTROL")) {
      p.Next();
      it.title = Text(p);
      p.EatComma();
      it.id = static_cast<std::uint32_t>(p.Expression());
      p.EatComma();
      it.cls = ClassName(p);
      p.EatComma();
      // NOT can take the child or visible bit away again. Unlike the statements in kKinds, CONTROL
      // gets no tab stop or border by itself.
      it.style = Style(p, kChild | kVisible);
      p.EatComma();
      Rect(p, it);
      if (p.EatComma()) it.exStyle = Style(p, 0);
      if (p.EatComma()) it.help = static_cast<std::uint32_t>(p.Expression());
      items.push_back(it);
      continue;
    }
    const Kind* k = nullptr;
    for (auto& kind : kKinds)
      if (p.IsWord(kind.word)) k = &kind;
    if (!k) p.Fail("unknown dialog control '" + p.Peek().text + "'");
    bool icon = std::string(k->word) == "ICON";
    p.Next();
    if (k->hasText) {
      it.title = Text(p);
      p.EatComma();
    }
    it.id = static_cast<std::uint32_t>(p.Expression());
    p.EatComma();
    it.cls.isOrd = true;
    it.cls.ord = k->cls;
    it.style = kChild | kVisible | k->style;
    if (icon) {
      it.x = Coord(p);
      p.EatComma();
      it.y = Coord(p);
      // An icon may omit its size, which then stays 0 by 0. A further comma is read as the start
      // of the size, so a style can follow only after width and height.
      if (p.EatComma()) {
        it.cx = Coord(p);
        p.EatComma();
        it.cy = Coord(p);
      }
    } else {
      Rect(p, it);
    }
    // Starts from the statement's own default, so NOT can remove part of it: EDITTEXT has
    // 0x50810000, and NOT 0x00800000 leaves 0x50010000.
    if (p.EatComma()) it.style = Style(p, it.style);
    if (p.EatComma()) it.exStyle = Style(p, 0);
    if (p.EatComma()) it.help = static_cast<std::uint32_t>(p.Expression());
    items.push_back(it);
  }
  // The count is stored in 16 bits, and a larger one would wrap and hide items from a reader of
  // the template.
  if (items.size() > 0xFFFF) p.Fail("too many dialog controls");
  auto& out = r.data;
  Append<std::uint16_t>(out, 1);
  Append<std::uint16_t>(out, 0xFFFF);
  Append<std::uint32_t>(out, dlg.help);
  Append<std::uint32_t>(out, dlg.exStyle);
  Append<std::uint32_t>(out, dlg.style);
  Append<std::uint16_t>(out, static_cast<std::uint16_t>(items.size()));
  Append<std::int16_t>(out, dlg.x);
  Append<std::int16_t>(out, dlg.y);
  Append<std::int16_t>(out, dlg.cx);
  Append<std::int16_t>(out, dlg.cy);
  Put(out, menu);
  Put(out, cls);
  Put(out, caption);
  if (font) {
    Append<std::uint16_t>(out, pointSize);
    Append<std::uint16_t>(out, weight);
    Append<std::uint8_t>(out, italic);
    Append<std::uint8_t>(out, charset);
    SzOrOrd f;
    f.text = face;
    Put(out, f);
  }
  for (const Item& it : items) {
    // Padding goes before each item, so none follows the last. A header without font and with
    // three empty texts is 26 + 12 = 38 bytes, and the first item starts at 40.
    PadTo(out, 4);
    Append<std::uint32_t>(out, it.help);
    Append<std::uint32_t>(out, it.exStyle);
    Append<std::uint32_t>(out, it.style);
    Append<std::int16_t>(out, it.x);
    Append<std::int16_t>(out, it.y);
    Append<std::int16_t>(out, it.cx);
    Append<std::int16_t>(out, it.cy);
    Append<std::uint32_t>(out, it.id);
    Put(out, it.cls);
    Put(out, it.title);
    Append<std::uint16_t>(out, 0);
  }
  return r;
}

namespace {

// Accepts options with or without commas between them and joins their bits: GRAYED, HELP gives
// 0x4001. An identifier that is no option, such as the MENUITEM of the next entry, leaves the loop
// unconsumed.
std::uint16_t MenuOptions(Parser& p) {
  std::uint16_t f = 0;
  while (p.EatComma() || p.Peek().kind == Tok::Ident) {
    if (p.IsWord("GRAYED")) f |= 1;
    else if (p.IsWord("INACTIVE")) f |= 2;
    else if (p.IsWord("CHECKED")) f |= 8;
    else if (p.IsWord("MENUBARBREAK")) f |= 0x20;
    else if (p.IsWord("MENUBREAK")) f |= 0x40;
    else if (p.IsWord("HELP")) f |= 0x4000;
    else break;
    p.Next();
  }
  return f;
}

void MenuItems(Parser& p, std::vector<unsigned char>& out) {
  Parser::Nest nest(p);
  p.ExpectBegin();
  struct Entry {
    std::uint16_t flags;
    std::uint16_t id;
    std::u32string text;
    std::vector<unsigned char> children;
  };
  // A level is held back whole because the end flag belongs to its last entry, which is known only
  // once the level has been read.
  std::vector<Entry> entries;
  while (!p.AtEnd()) {
    // The braces zero flags and id, so a SEPARATOR, which sets nothing, is written as flags 0, id
    // 0 and an empty text.
    Entry e{};
    if (p.IsWord("POPUP")) {
      p.Next();
      e.text = p.StringValue();
      e.flags = static_cast<std::uint16_t>(0x10 | MenuOptions(p));
      MenuItems(p, e.children);
    } else if (p.IsWord("MENUITEM")) {
      p.Next();
      if (p.IsWord("SEPARATOR")) {
        p.Next();
      } else {
        e.text = p.StringValue();
        p.EatComma();
        e.id = static_cast<std::uint16_t>(p.Expression());
        e.flags = MenuOptions(p);
      }
    } else {
      p.Fail("expected POPUP or MENUITEM");
    }
    entries.push_back(std::move(e));
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    // Each level marks its own last entry. A popup followed by one plain command gets 0x10, and
    // the command gets 0x80; the popup's children were marked by their own call.
    Append<std::uint16_t>(out, static_cast<std::uint16_t>(e.flags | (i + 1 == entries.size() ? 0x80 : 0)));
    // A popup has no id in the output, so a reader needs the 0x10 bit to know where the text
    // starts.
    if (!(e.flags & 0x10)) Append<std::uint16_t>(out, e.id);
    for (char32_t c : e.text) Append<std::uint32_t>(out, c);
    Append<std::uint32_t>(out, 0);
    out.insert(out.end(), e.children.begin(), e.children.end());
  }
}

}  // namespace

Resource ParseMenu(Parser& p, const Id& name) {
  Resource r;
  r.type.number = kRtMenu;
  r.name = name;
  r.language = p.Language();
  p.OptionalStatements(r.language);
  Append<std::uint16_t>(r.data, 0);
  Append<std::uint16_t>(r.data, 0);
  MenuItems(p, r.data);
  return r;
}

}  // namespace oxrc
