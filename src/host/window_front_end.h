// The SDL2 window front end: the emulated display in a window, the window's keyboard as the PC's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host/window_keys.h"
#include "machine/frame_render.h"
#include "machine/front_end.h"

namespace okb {

struct SdlLibrary;

struct WindowSettings {
  std::string title = "okbasic";
  int scale = 1;  // the window's first size: this many times the 640x480 picture (plus border)
};

// One host thread owns SDL: it opens the window, turns events into keys (the break key reaches
// the machine at once, even while a program runs) and redraws the frame from video memory at
// most sixty times a second, only when it changed or the blink phase turned. The interpreter
// thread never touches SDL. Closing the window ends the interpreter as SYSTEM does: no key can
// arrive any more, and a running program is stopped.
class WindowFrontEnd : public FrontEnd {
 public:
  // The window, or nullptr with the reason in `whyNot` (no display, SDL cannot open one).
  static std::unique_ptr<WindowFrontEnd> Open(const WindowSettings& settings, std::string* whyNot);
  ~WindowFrontEnd() override;

  void Start(Machine& machine) override;
  void Pump(Machine& machine) override {}
  void Stop(Machine& machine) override;
  bool KeysExhausted() const override { return closed_; }
  bool IsConsoleInput() const override { return true; }
  bool IsConsoleOutput() const override { return true; }

 private:
  WindowFrontEnd(const WindowSettings& settings, const SdlLibrary& library);
  void Run();
  bool OpenWindow();
  void CloseWindow();
  void HandleEvents();
  void Deliver(const WindowKey& key);
  void OfferBacklog();
  void Draw(bool force);

  const WindowSettings settings_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool openFinished_ = false;
  bool openSucceeded_ = false;
  std::string openError_;
  std::atomic<Machine*> machine_{nullptr};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> closed_{false};
  const SdlLibrary* library_;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
  std::deque<WindowKey> backlog_;
  bool insert_ = false;
  VideoFrameSource shown_;
  bool blinkOn_ = true;
  bool cursorOn_ = true;
};

}  // namespace okb
