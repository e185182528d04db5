/*
 * Passes the length limit to the base edit and converts its text.
 */
#include "controls/StringEdit.h"

StringEdit::StringEdit(OWL::TWindow* parent, int id) : OWL::TEdit(parent, id, 255) {}

WYK::String StringEdit::GetString() const {
  std::wstring text = GetText();
  return WYK::String(text.c_str());
}
