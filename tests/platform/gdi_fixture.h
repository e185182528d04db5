// A small memory DC over a white bitmap, for pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/wingdi.h"

struct GdiCanvas {
  GdiCanvas(int w, int h) : w(w), h(h) {
    dc = CreateCompatibleDC(nullptr);
    HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    bmp = CreateCompatibleBitmap(screen, w, h);
    DeleteDC(screen);
    old = SelectObject(dc, bmp);
    Clear(RGB(255, 255, 255));
  }
  ~GdiCanvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Clear(COLORREF c) {
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  // One character per pixel: '.' white, '#' the given colour, '?' anything else.
  std::string Row(int y, COLORREF ink = 0) const {
    std::string s;
    for (int x = 0; x < w; ++x) {
      COLORREF c = At(x, y);
      s += c == RGB(255, 255, 255) ? '.' : c == ink ? '#' : '?';
    }
    return s;
  }
  std::vector<BYTE> Bytes() const {
    std::vector<BYTE> out((size_t)w * h * 4);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    GetDIBits(dc, bmp, 0, (UINT)h, out.data(), &bi, DIB_RGB_COLORS);
    return out;
  }
  int w, h;
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

// Selects an object for the life of the scope and deletes it after.
struct Selected {
  Selected(HDC dc, HGDIOBJ obj) : dc(dc), obj(obj), old(SelectObject(dc, obj)) {}
  ~Selected() {
    SelectObject(dc, old);
    DeleteObject(obj);
  }
  HDC dc;
  HGDIOBJ obj, old;
};
