#pragma once

#include <memory>

#include "machine/front_end.h"

namespace okb {

enum class UiChoice { kAuto, kTerminal, kWindow, kHeadless };

// The front end for a choice. kAuto: the terminal when standard input and output are both a
// terminal, else headless (the console then runs over standard input and output). Returns
// nullptr for a front end this build does not have (the window); the caller reports it.
std::unique_ptr<FrontEnd> MakeFrontEnd(UiChoice choice);

}  // namespace okb
