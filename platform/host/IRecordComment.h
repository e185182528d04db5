// A comment of a recording, as a plot draws and hit-tests its mark. How the mark
// looks is the host's.
#pragma once

#include "platform/win32/windef.h"
#include "platform/win32/unknwn.h"

// Where a comment's mark goes: its size, its x pixel and the vertical extent.
struct CommentMarker {
  int size;
  int x;
  int top;
  int bottom;
  int reserved;
  int flags;
};

// Scratch record the host uses while drawing or hit-testing; `mode` 4 asks for a
// hit test.
struct CommentMarkerWork {
  int mode;
  int data[7];
};
inline constexpr int kCommentHitTestMode = 4;

struct IRecordComment : IUnknown {
  // The sample offset of the comment within its block.
  virtual HRESULT STDMETHODCALLTYPE GetPosition(int* offset) = 0;
  virtual HRESULT STDMETHODCALLTYPE DrawMarker(HDC dc, HDC attributeDc, CommentMarker* marker, CommentMarkerWork* work,
                                               DWORD flags) = 0;
  // S_OK when the point hits the mark, S_FALSE when it does not.
  virtual HRESULT STDMETHODCALLTYPE HitTestMarker(HDC dc, CommentMarker* marker, POINT point, DWORD flags,
                                                  CommentMarkerWork* work) = 0;

 protected:
  ~IRecordComment() = default;
};
OX_DECLARE_IID(IRecordComment, "{2A6D94C7-81F0-4E5B-A3D2-6C09B8E1F574}");

// A message asking the host to show a comment.
struct IShowComment2Message : IUnknown {
  // Adds a reference; null stays null.
  virtual HRESULT STDMETHODCALLTYPE GetComment(IRecordComment** comment) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetShowMode(DWORD* mode) = 0;

 protected:
  ~IShowComment2Message() = default;
};
OX_DECLARE_IID(IShowComment2Message, "{FB92FE2E-0523-4B26-9EAF-F18F3B304B40}");
