// An edit of free text bound to a dialog control, up to 255 characters.
#pragma once

#include "foundation/WYKString.h"
#include "platform/owl/controls.h"

class StringEdit : public OWL::TEdit {
 public:
  StringEdit(OWL::TWindow* parent, int id);
  WYK::String GetString() const;
};
