// DIALOGEX (and DIALOG, read the same way) and MENU statements.
//
// A dialog compiles to the extended template layout with 32-bit characters: the
// header (WORD 1, WORD 0xFFFF, DWORD help id, DWORD extended style, DWORD style,
// WORD item count, four 16-bit coordinates in dialog units), the menu, class and
// caption each as a 0-terminated text or 0xFFFF followed by a number, then with
// DS_SETFONT a WORD point size, WORD weight, BYTE italic, BYTE charset and the face;
// then each item aligned to 4 bytes: DWORD help id, extended style, style, four
// 16-bit coordinates, DWORD id, the class (text or 0xFFFF and 0x80 button, 0x81
// edit, 0x82 static, 0x83 list box, 0x84 scroll bar, 0x85 combo box), the title, a
// WORD count of creation bytes (always 0 here).
//
// A menu compiles to WORD 0, WORD 0, then per item a WORD of flags (0x10 popup,
// 0x80 last at its level, 1 grayed, 2 inactive, 8 checked, 0x20 bar break, 0x40
// break), a WORD id for a command, and the text; a popup's items follow it.
#pragma once

#include "tools/rc/script.h"

namespace oxrc {
class Parser;
Resource ParseDialog(Parser& p, const Id& name, bool extended);
Resource ParseMenu(Parser& p, const Id& name);
}  // namespace oxrc
