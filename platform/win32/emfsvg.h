// A recorded picture as SVG: the picture played onto an SVG surface of its
// frame size in pixels of the reference device.
#pragma once

#include <string>

#include "platform/win32/wingdi.h"

bool OxEnhMetaFileToSvg(HENHMETAFILE emf, std::string& out);
bool OxWriteEnhMetaFileSvg(HENHMETAFILE emf, const char* path);
