// Frames written as PNG images (screenshots, and the frames of failed tests).
#pragma once

#include <string>

#include "machine/frame_render.h"

namespace okb {

// Writes the frame as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Frame& frame, const std::string& path);

}  // namespace okb
