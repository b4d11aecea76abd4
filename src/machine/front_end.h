// The interface of a front end: what shows the emulated PC to a person, or to nobody.
#pragma once

namespace okb {

class Machine;

// What shows the emulated PC to a person (or to nobody): a terminal, a window, or headless.
// The machine calls it rarely (at start and stop, and while the interpreter waits for a key),
// never per character. A front end delivers keys through Machine::OfferKey and the break,
// pause and echo keys, from any thread.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void Start(Machine& machine) = 0;
  // Gathers pending input into the machine's key queue and shows a changed screen.
  virtual void Pump(Machine& machine) = 0;
  // Restores the host terminal or window; safe to call more than once.
  virtual void Stop(Machine& machine) = 0;
  // Hand the terminal to a child program (SHELL) and take it back.
  virtual void Suspend(Machine& machine) {}
  virtual void Resume(Machine& machine) {}
  // True when no key can ever arrive again (a headless run whose script is used up).
  virtual bool KeysExhausted() const { return false; }
  // Whether a person types on this front end's keyboard and watches its screen. When not,
  // the console uses standard input and output as redirected handles.
  virtual bool IsConsoleInput() const = 0;
  virtual bool IsConsoleOutput() const = 0;
};

}  // namespace okb
