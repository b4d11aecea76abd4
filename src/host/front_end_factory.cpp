// Choosing and making the front end for --ui.
#include "host/front_end_factory.h"

#include <unistd.h>

#include "host/headless_front_end.h"
#include "host/terminal_front_end.h"

namespace okb {

std::unique_ptr<FrontEnd> MakeFrontEnd(UiChoice choice) {
  switch (choice) {
    case UiChoice::kAuto:
      if (!isatty(STDIN_FILENO)) {
        return std::make_unique<HeadlessFrontEnd>(isatty(STDOUT_FILENO));
      }
      return std::make_unique<TerminalFrontEnd>(isatty(STDOUT_FILENO));
    case UiChoice::kTerminal:
      return std::make_unique<TerminalFrontEnd>();
    case UiChoice::kHeadless:
      return std::make_unique<HeadlessFrontEnd>();
    case UiChoice::kWindow:
      break;
  }
  return nullptr;
}

}  // namespace okb
