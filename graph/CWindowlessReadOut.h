// A text field without a window of its own: a text, a format and a rectangle,
// drawn on demand into its owner's DC. The owner sets the three directly.
#pragma once

#include <string>

#include "graph/TextFormat.h"

namespace GUILib {

class CWindowlessReadOut {
 public:
  CWindowlessReadOut() = default;
  virtual ~CWindowlessReadOut() = default;

  // Fills the rectangle with the back colour when the format is OPAQUE, then
  // draws the text at the anchor point of the format's rotation and alignment.
  void Draw(OWL::TDC& dc);
  // The point the text is drawn at.
  OWL::TPoint Anchor() const;

  std::wstring text;
  TextFormat format;
  OWL::TRect rect;
};

}  // namespace GUILib
