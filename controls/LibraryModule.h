// The framework module of the binary that holds this library's code and
// resources (its dialog templates, bitmaps and strings).
#pragma once

#include "platform/owl/module.h"

namespace WYK {
OWL::TModule& LibraryModule();
}
