// The headless front end, for scripts, tests and pipes.
#pragma once

#include <deque>
#include <mutex>
#include <string_view>

#include "machine/front_end.h"
#include "base/key_codes.h"

namespace okb {

// No screen and no keyboard: the screen lives only in the emulated video memory, and keys come
// from a script that tests fill (standard input and output carry the console otherwise).
// Scripted keys are typed as the machine's queue takes them; once the script is used up no key
// can arrive.
class HeadlessFrontEnd : public FrontEnd {
 public:
  // `stdoutIsTerminal`: standard output is the user's terminal, not a redirection, so console
  // output stays on the (invisible) screen instead of being copied to it, as when a DOS
  // program's input alone is redirected.
  explicit HeadlessFrontEnd(bool stdoutIsTerminal = false) : stdoutIsTerminal_(stdoutIsTerminal) {}

  void Start(Machine& machine) override {}
  void Pump(Machine& machine) override;
  void Stop(Machine& machine) override {}
  bool KeysExhausted() const override;
  bool IsConsoleInput() const override { return false; }
  bool IsConsoleOutput() const override { return stdoutIsTerminal_; }

  void TypeKey(KeyCode key);
  // Plain characters, with control characters as the keys that give them (CR is Enter).
  void TypeText(std::string_view text);
  // The break key at this point of the script, pressed once the keys before it were read.
  void TypeBreak();

 private:
  bool stdoutIsTerminal_;
  mutable std::mutex mutex_;
  std::deque<KeyCode> script_;
};

}  // namespace okb
