// GDI and the USER drawing calls: device contexts, pens, brushes, fonts,
// bitmaps, regions, mapping modes, drawing, text, blits, vector pictures and
// printing. Everything draws through Cairo; see gdi_internal.h for the shape of
// a DC.
#pragma once

#include "platform/win32/windef.h"
#include "platform/win32/sysparams.h"

// ---- object types, stock objects ------------------------------------------------
#define OBJ_PEN 1
// GetObjectType answers with one of these numbers. They are plain values, not bits, so compare
// with ==. A memory DC has its own number, 10, so a test for OBJ_DC alone misses it.
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Stock object indices for GetStockObject. The numbering skips 9, between NULL_PEN and
// OEM_FIXED_FONT, so a loop from 0 to 19 meets one index without a name.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// Same index as NULL_BRUSH, 5, so a switch that lists both names as cases does not compile.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// A COLORREF keeps its three channels in the low 24 bits, so all ones cannot be mistaken for a
// colour; plain white is 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFFu
#define GDI_ERROR 0xFFFFFFFFu
// The -1 is widened to pointer size before it becomes a handle, so all bits are set on 64-bit
// builds too. It is not null, so a null test does not catch it.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// ---- pens -------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// Cuts the line style out of a combined pen style: PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER is
// 0x2201, and masking leaves 1, PS_DASH. Without the mask a comparison with PS_DASH fails.
#define PS_STYLE_MASK 0x0000000F
// The round cap, the round join and the cosmetic type are all zero, so none can be tested with &.
// Each is recognised by the absence of the other bits in its group.
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000

struct LOGPEN {
  UINT lopnStyle;
  // A POINT although a pen has one width: in GDI x holds the width and y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
};

// ---- brushes ----------------------------------------------------------------------
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
// Zero is a real hatch, so a zero lbHatch in a BS_HATCHED brush means horizontal lines, not a
// missing value.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap
  // handle for BS_PATTERN, unused for a solid brush.
  ULONG_PTR lbHatch;
};

// ---- fonts ------------------------------------------------------------------------
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// Families occupy the high four bits of the byte that also holds the pitch, so FIXED_PITCH |
// FF_MODERN is 0x31. They are numbers rather than flags: FF_MODERN, 0x30, contains the bits of
// both FF_ROMAN and FF_SWISS, so mask with 0xF0 and compare the whole result.
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
// In GDI's text metrics this bit reads opposite to its name: set means variable pitch, clear means
// fixed. It must not be confused with FIXED_PITCH, which has the same value but belongs to
// LOGFONTW.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

struct LOGFONTW {
  // The sign selects the measure: negative asks for a character height, positive for a cell height
  // that includes internal leading, zero for a default. A 10 point font at 96 dpi is -MulDiv(10,
  // 96, 72), which is -13.
  LONG lfHeight;
  LONG lfWidth;
  // Tenths of a degree, counterclockwise: 900 is text that runs straight up.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // Room for 31 characters and the terminator; a longer face name has to be cut before it is
  // copied here.
  WCHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONTW = LOGFONTW*;

struct TEXTMETRICW {
  // Ascent plus descent, with internal leading already inside. The step from one line to the next
  // is tmHeight + tmExternalLeading, since external leading lies outside the cell.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using LPTEXTMETRICW = TEXTMETRICW*;

// ---- bitmaps ----------------------------------------------------------------------
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// Passed as CreateDIBitmap's init argument to have the bits copied in; without it the bitmap's
// contents are not initialised from them.
#define CBM_INIT 0x04

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, padding included, so step through rows by this and not by
  // width times pixel size.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
// Blue comes first in memory, whereas a COLORREF has red in its lowest byte. RGB(1, 2, 3) is
// stored as 1, 2, 3, 0 but the matching RGBQUAD as 3, 2, 1, 0, so convert channel by channel
// instead of copying the four bytes.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
// Rows of a DIB are padded to four bytes. The row size is (width * bits + 31) / 32 * 4: five
// pixels at 24 bits give 151 / 32 * 4, which is 16 bytes for 15 bytes of colour.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Declared with one entry but used as the start of a longer table, so the caller allocates the
  // rest. With 256 colours that is 40 + 256 * 4, or 1064 bytes; sizeof(BITMAPINFO) covers a single
  // entry.
  RGBQUAD bmiColors[1];
};
// Begins with a BITMAP, so the leading sizeof(BITMAP) bytes can be read as one. Keep dsBm first,
// or code that handles both kinds through that prefix breaks.
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// ---- regions ----------------------------------------------------------------------
#define ERROR 0
// An empty region is a successful result, so failure is tested against ERROR, 0, and not by
// checking for anything below SIMPLEREGION.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The one mode here where the order of the two sources matters: it keeps what is in the first and
// not in the second. RGN_COPY takes the first and ignores the second.
#define RGN_DIFF 4
#define RGN_COPY 5
#define ALTERNATE 1
#define WINDING 2

// ---- DC state ---------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 is 4 + 2), so align & TA_RIGHT is also true for centred text. Mask
// with TA_CENTER and compare the result with 0, 2 or 6.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Contains the TA_BOTTOM bit (24 is 16 + 8), so test the vertical alignment by masking with
// TA_BASELINE first.
#define TA_BASELINE 24
// Each R2_ value less one is a truth table whose bit number is pen * 2 + destination. R2_COPYPEN
// gives 12, binary 1100: the result is 1 wherever the pen is 1. R2_XORPEN gives 6, binary 0110: it
// is 1 where the two differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR
#define MM_TEXT 1
// The fixed metric and English modes and MM_TWIPS have y growing upwards, unlike MM_TEXT, so
// drawing down the page takes negative y values. One unit here is 0.1 mm, so an inch is 254 units.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// Window and viewport extents set by the caller count in this mode and the next; here the two axes
// are kept at equal scale, which may shrink one viewport extent.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---- raster operations ------------------------------------------------------------
#define SRCCOPY 0x00CC0020u
// The third byte of each code is a truth table whose bit number is pattern * 4 + source * 2 +
// destination. Here it is 0xEE, binary 11101110: 1 wherever source or destination is 1. PATCOPY's
// 0xF0 depends on the pattern alone, so it needs no source DC.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// ---- device capabilities ----------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// Whole sheet in device pixels, whereas HORZRES covers the printable part. PHYSICALOFFSETX and
// PHYSICALOFFSETY give the distance from the sheet's corner to the printable origin, to be
// subtracted when placing something at a distance from the paper edge.
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5
#define RC_BITBLT 1
#define RC_STRETCHBLT 0x0800

// ---- text output ------------------------------------------------------------------
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DT_TOP and DT_LEFT are zero, so they cannot be tested with &; they hold when no other alignment
// bit of their direction is set.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Vertical centring and DT_BOTTOM take effect together with DT_SINGLELINE; on multi-line text they
// do nothing.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the rectangle passed in is changed to fit the text, so pass a copy
// if the original is needed afterwards.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets the ellipsis flags write the shortened text back into the caller's buffer, so that buffer
// must be writable; hence DrawTextExW takes an LPWSTR where DrawTextW takes an LPCWSTR.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

struct DRAWTEXTPARAMS {
  UINT cbSize;
  int iTabLength;
  int iLeftMargin;
  int iRightMargin;
  UINT uiLengthDrawn;
};

// ---- frame controls and edges -----------------------------------------------------
#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
// The low bits mean different things for each DFC_ type: 0x0004 is a help button for DFC_CAPTION
// and a radio button for DFC_BUTTON. The bits from DFCS_INACTIVE upwards are shared by the types.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
// An edge is one outer and one inner line: raised is 1 | 4 = 5, sunken 2 | 8 = 10, etched 2 | 4 =
// 6 and bump 1 | 8 = 9.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
// Shrinks the caller's rectangle to what is left inside the edge, which is why DrawEdge takes a
// rectangle it can write to.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000

// ---- vector pictures and printing -------------------------------------------------
struct ENHMETAHEADER {
  DWORD iType;
  DWORD nSize;
  RECTL rclBounds;  // device pixels of the reference DC
  RECTL rclFrame;   // 0.01 mm
  DWORD dSignature;
  DWORD nVersion;
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  // With szlMillimeters this turns the frame into pixels. For 1920 pixels across 508 mm, a frame
  // 2540 units wide is 2540 * 1920 / (508 * 100), or 96 pixels.
  SIZE szlDevice;      // reference device, pixels
  SIZE szlMillimeters; // reference device, millimetres
};

struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;  // the PDF file written; null uses the print settings' file
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
#define SP_ERROR (-1)

// Left incomplete because this header handles it through pointers alone; a caller can pass null
// without seeing the definition.
struct DEVMODEW;

// ---- device contexts ----------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
// L"DISPLAY" gives a screen DC; any other driver name gives a printer DC with the
// print settings of platform/win32/testhooks/gdi_hooks.h.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* init);
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* init);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive value is a level returned by SaveDC, a negative one counts back from the latest, so
// -1 undoes the last save. Levels saved after the restored one are dropped.
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);
DWORD GetObjectType(HGDIOBJ h);

HGDIOBJ GetStockObject(int index);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, since an object still selected into a DC must not be deleted. For a region the result is a
// complexity code instead of a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL DeleteObject(HGDIOBJ h);
int GetObjectW(HGDIOBJ h, int size, LPVOID out);
// The preprocessor replaces this name everywhere after the include, methods called GetObject
// included, so declarations and callers must both see this header or neither.
#define GetObject GetObjectW

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
// The arguments follow LOGFONTW field by field, in the same order. The last eight numeric ones are
// DWORD here and BYTE there, so values above 255 do not fit the structure.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32-bit pixels only when the bit pointer is asked for; the pointer is the bitmap's
// own memory, rows top-down (a negative biHeight) and colours premultiplied.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage);
// Bitmaps from a module's BITMAP resources (packed DIBs). LoadImageW also gives
// the system icons (null instance, IMAGE_ICON).
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000
#define LR_LOADFROMFILE 0x00000010
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadBitmap LoadBitmapW
#define LoadImage LoadImageW
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);

int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Converts the points in place. Each axis is (logical - window origin) * viewport extent / window
// extent + viewport origin: with origins 10 and 5 and extents 100 and 200, logical 60 becomes 50 *
// 200 / 100 + 5 = 105.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// ---- regions and clipping ---------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// The destination must already be a valid region, for instance an empty one from CreateRectRgn;
// its old contents are replaced. It may also be one of the sources.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int GetRgnBox(HRGN rgn, LPRECT out);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN rgn);
int SelectClipRgn(HDC hdc, HRGN rgn);           // device coordinates; null removes the clip
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);  // logical
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT out);              // logical
int GetClipRgn(HDC hdc, HRGN out);                // 1 with a clip, 0 without, -1 on error
BOOL PtVisible(HDC hdc, int x, int y);

// ---- drawing ------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws up to but not including the end point and then makes that the current position, so chained
// calls do not draw the joints twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rc);
// Drawn by inversion, so a second call with the same rectangle erases it. Calls must be paired,
// with nothing painted over the area in between.
BOOL DrawFocusRect(HDC hdc, const RECT* rc);
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT transparent);
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01
// With AC_SRC_ALPHA the source colours must be premultiplied: half-transparent pure red is red 128
// with alpha 128, not red 255. SourceConstantAlpha scales the whole source on top of that, and 255
// leaves it unchanged.
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend);

// ---- text ---------------------------------------------------------------------------
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE out);
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE out);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW out);
int GetTextFaceW(HDC hdc, int count, LPWSTR out);
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT out);
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format);
int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT format, DRAWTEXTPARAMS* params);
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextMetrics GetTextMetricsW
#define DrawText DrawTextW
#define CreateFont CreateFontW
#define CreateFontIndirect CreateFontIndirectW
#define LOGFONT LOGFONTW
#define TEXTMETRIC TEXTMETRICW

// Multiplies in 64 bits and rounds to nearest, so the product may exceed an int. A zero
// denominator or a result out of range gives -1, which is also a possible genuine answer.
int MulDiv(int number, int numerator, int denominator);

// ---- vector pictures ----------------------------------------------------------------
// frame: the picture's frame in 0.01 mm, null to take it from what is drawn. A file
// name, when given, receives the picture as SVG when it is closed.
HDC CreateEnhMetaFileW(HDC reference, LPCWSTR fileName, const RECT* frame, LPCWSTR description);
// Ends the recording and the DC with it, so hdc must not be used or deleted afterwards. The caller
// owns the returned picture and frees it with DeleteEnhMetaFile.
HENHMETAFILE CloseEnhMetaFile(HDC hdc);
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE emf, const RECT* rc);
BOOL DeleteEnhMetaFile(HENHMETAFILE emf);
HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE emf, LPCWSTR fileName);
UINT GetEnhMetaFileHeader(HENHMETAFILE emf, UINT size, ENHMETAHEADER* out);

// ---- printing -----------------------------------------------------------------------
int StartDocW(HDC hdc, const DOCINFOW* info);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
// Pages are bracketed inside a document: StartDocW, then StartPage and EndPage around each sheet's
// drawing, then EndDoc.
int StartPage(HDC hdc);
int EndPage(HDC hdc);
