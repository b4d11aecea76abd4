#include "host/front_end_factory.h"

#include <unistd.h>

#include "host/headless_front_end.h"

namespace okb {

std::unique_ptr<FrontEnd> MakeFrontEnd(UiChoice choice) {
  if (choice == UiChoice::kAuto) {
    choice = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? UiChoice::kTerminal
                                                           : UiChoice::kHeadless;
  }
  switch (choice) {
    case UiChoice::kHeadless:
    case UiChoice::kTerminal:
      return std::make_unique<HeadlessFrontEnd>();
    case UiChoice::kWindow:
    case UiChoice::kAuto:
      break;
  }
  return nullptr;
}

}  // namespace okb
