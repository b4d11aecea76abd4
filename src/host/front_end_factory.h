// The front end for a --ui choice.
#pragma once

#include <memory>
#include <string>

#include "host/window_front_end.h"
#include "machine/front_end.h"

namespace okb {

enum class UiChoice { kAuto, kTerminal, kWindow, kHeadless };

// The front end for a choice. kAuto: the terminal when standard input and output are both a
// terminal; the terminal's keyboard alone when only standard input is one (the console then
// writes to standard output as plain text); else headless (the console reads standard input
// and is copied to standard output when that is redirected too; kHeadless always copies). nullptr
// for kWindow when no window can be opened; `whyNot` then says why.
std::unique_ptr<FrontEnd> MakeFrontEnd(UiChoice choice, const WindowSettings& window = {},
                                       std::string* whyNot = nullptr);

}  // namespace okb
