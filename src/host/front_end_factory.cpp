// Choosing and making the front end for --ui.
#include "host/front_end_factory.h"

#include <unistd.h>

#include "host/headless_front_end.h"
#include "host/terminal_front_end.h"

namespace okb {

// Creates the front end for the requested choice. The automatic choice goes by standard input: a
// terminal there gives the terminal front end, anything else the headless one, and either is told
// whether standard output is a terminal.
std::unique_ptr<FrontEnd> MakeFrontEnd(UiChoice choice, const WindowSettings& window,
                                       std::string* whyNot) {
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
    case UiChoice::kWindow: {
      std::string reason;
      std::unique_ptr<FrontEnd> frontEnd = WindowFrontEnd::Open(window, &reason);
      // The reason is copied whether or not a window opened, so the returned pointer decides
      // success.
      if (whyNot != nullptr) *whyNot = reason;
      return frontEnd;
    }
  }
  return nullptr;
}

}  // namespace okb
