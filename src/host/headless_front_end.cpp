// The headless front end: scripted keys and no screen of its own.
#include "host/headless_front_end.h"

#include "machine/machine.h"

namespace okb {

namespace {

// Stands for the break key inside the script (no real key has this code).
constexpr KeyCode kScriptedBreak = 0x7FFF0000;

}  // namespace

void HeadlessFrontEnd::Pump(Machine& machine) {
  std::lock_guard<std::mutex> lock(mutex_);
  while (!script_.empty()) {
    KeyCode key = script_.front();
    if (key == kScriptedBreak) {
      // The break key throws away unread keys; the script's earlier keys are read first.
      if (machine.keyboard().Count() > 0) return;
      machine.PressBreakKey();
    } else if (!machine.OfferKey(key)) {
      return;
    }
    script_.pop_front();
  }
}

bool HeadlessFrontEnd::KeysExhausted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return script_.empty();
}

void HeadlessFrontEnd::TypeKey(KeyCode key) {
  std::lock_guard<std::mutex> lock(mutex_);
  script_.push_back(key);
}

void HeadlessFrontEnd::TypeText(std::string_view text) {
  for (char c : text) {
    uint8_t code = static_cast<uint8_t>(c);
    TypeKey(code < 0x20 ? CommandKey(code) : PlainKey(code));
  }
}

void HeadlessFrontEnd::TypeBreak() {
  TypeKey(kScriptedBreak);
}

}  // namespace okb
