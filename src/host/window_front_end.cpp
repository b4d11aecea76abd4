// The SDL2 window: opening it, its events as keys, and the frame drawn from video memory.
#include "host/window_front_end.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/sdl_library.h"
#include "machine/machine.h"

namespace okb {

namespace {

// The PC redraws at 60 Hz; characters blink every 16 frames, the cursor every 8.
constexpr auto kFrameTime = std::chrono::microseconds(16667);
// Length of one phase, not of a full cycle: 16 frames at 60 Hz are about 267 ms on, then as long
// off.
constexpr int kCharacterBlinkMs = 267;
constexpr int kCursorBlinkMs = 133;
constexpr size_t kLargestBacklog = 4096;

// The picture is 640x480 in the 4:3 display with a border of 16 by 12 around it.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr int kBorderWidth = 16;
constexpr int kBorderHeight = 12;
// With the border the display is 672x504, which is still 4:3; Draw relies on that when it scales
// the border along with the picture.
constexpr int kDisplayWidth = kPictureWidth + 2 * kBorderWidth;
constexpr int kDisplayHeight = kPictureHeight + 2 * kBorderHeight;

// Whether the renderer draws through an OpenGL that the processor emulates (Mesa's llvmpipe or
// softpipe, as on a display without a graphics card such as Xvfb).
bool OpenGlEmulated(const SdlLibrary& sdl, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Comparing six characters accepts "opengl" as well as names that continue it, such as
  // "opengles2".
  if (sdl.GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  // The function is looked up at run time, through SDL; when it or the name it returns is missing,
  // the renderer counts as not emulated.
  auto getString = reinterpret_cast<GetString>(sdl.GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr) return false;
  std::string_view text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != text.npos || text.find("softpipe") != text.npos ||
         text.find("Software Rasterizer") != text.npos;
}

// Any one of the three variables is enough, and an empty one counts as unset. This only looks at
// the environment; whether a window really opens is found out in OpenWindow.
bool HasDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

}  // namespace

// The SDL objects of the window, created, used and destroyed on the window thread. The texture's
// size is kept so that Draw can tell when a frame of another size needs a new texture.
struct WindowFrontEnd::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
};

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const WindowSettings& settings,
                                                     std::string* whyNot) {
  if (!HasDisplay()) {
    *whyNot = "--ui=window needs a display, and DISPLAY is not set (try --ui=tty)";
    return nullptr;
  }
  std::string loadError;
  const SdlLibrary* library = LoadSdlLibrary(&loadError);
  if (library == nullptr) {
    *whyNot = "cannot open a window: SDL2 cannot be loaded (" + loadError + ")";
    return nullptr;
  }
  std::unique_ptr<WindowFrontEnd> frontEnd(new WindowFrontEnd(settings, *library));
  WindowFrontEnd& self = *frontEnd;
  self.thread_ = std::thread([&self] { self.Run(); });
  std::unique_lock<std::mutex> lock(self.mutex_);
  // The window is opened on the thread that will own it, so the caller waits here for the result.
  // The predicate also covers a thread that finished before the wait began.
  self.opened_.wait(lock, [&self] { return self.openFinished_; });
  if (!self.openSucceeded_) {
    *whyNot = "cannot open a window: " + self.openError_;
    lock.unlock();
    // After reporting the failure the thread still has to close SDL, and it uses this object to do
    // so; it must end before the object is destroyed.
    self.thread_.join();
    return nullptr;
  }
  return frontEnd;
}

WindowFrontEnd::WindowFrontEnd(const WindowSettings& settings, const SdlLibrary& library)
    : settings_(settings), library_(&library) {}

WindowFrontEnd::~WindowFrontEnd() {
  // Covers a window destroyed without Stop, since destroying a joinable std::thread terminates the
  // program. After Stop the thread is no longer joinable and nothing is left to do.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

void WindowFrontEnd::Start(Machine& machine) {
  // Until this store the window thread draws nothing and ordinary keys collect in the backlog.
  machine_ = &machine;
}

void WindowFrontEnd::Stop(Machine& machine) {
  stopping_ = true;
  // The window thread works with copies of the machine pointer, so clearing the member would not
  // keep it away from the machine; only the join does. The machine must stay alive until then.
  if (thread_.joinable()) thread_.join();
  machine_ = nullptr;
}

bool WindowFrontEnd::OpenWindow() {
  if (library_->Init(SDL_INIT_VIDEO) != 0) return false;
  sdl_ = std::make_unique<Sdl>();
  // A scale outside 1 to 8 is brought to the nearest limit. Scale 2 opens a window of 1344x1008.
  int scale = std::clamp(settings_.scale, 1, 8);
  sdl_->window = library_->CreateWindow(
      settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
      kDisplayWidth * scale, kDisplayHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (sdl_->window == nullptr) return false;
  // SDL reads this hint when a texture is created, so it is set before Draw makes one. "0" picks
  // the nearest pixel, which keeps enlarged characters sharp.
  library_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  sdl_->renderer = library_->CreateRenderer(sdl_->window, -1, 0);
  // An OpenGL emulated on the processor wakes a thread on every core for each frame, which
  // slows the interpreter on a busy machine; SDL's own software renderer draws the small
  // picture with one thread.
  if (sdl_->renderer != nullptr && OpenGlEmulated(*library_, sdl_->renderer)) {
    // A window can have only one renderer at a time, so the first goes before its replacement is
    // made.
    library_->DestroyRenderer(sdl_->renderer);
    library_->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION,
                      "0");  // its window surface, too, without GL
    sdl_->renderer = library_->CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdl_->renderer == nullptr) return false;
  // Choosing the renderer may give the window a new X window; only the last one is shown, so
  // the window system never offers one that is about to go.
  library_->ShowWindow(sdl_->window);
  // Characters arrive as text input events, which SDL sends only while text input is on; key
  // presses alone would leave letters out.
  library_->StartTextInput();
  return true;
}

// Also cleans up after an OpenWindow that stopped halfway: each object is destroyed only if it was
// made, the texture and renderer before the window they belong to.
void WindowFrontEnd::CloseWindow() {
  if (sdl_) {
    if (sdl_->texture != nullptr) library_->DestroyTexture(sdl_->texture);
    if (sdl_->renderer != nullptr) library_->DestroyRenderer(sdl_->renderer);
    if (sdl_->window != nullptr) library_->DestroyWindow(sdl_->window);
    sdl_.reset();
  }
  library_->Quit();
}

void WindowFrontEnd::Run() {
  bool opened = OpenWindow();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    openSucceeded_ = opened;
    // Read here because SDL keeps its error message per thread, and before CloseWindow makes
    // further SDL calls that could replace it.
    if (!opened) openError_ = library_->GetError();
    openFinished_ = true;
  }
  opened_.notify_all();
  if (!opened) {
    CloseWindow();
    return;
  }
  auto nextFrame = std::chrono::steady_clock::now();
  while (!stopping_) {
    auto now = std::chrono::steady_clock::now();
    int waitMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count());
    // The null event leaves what arrived in the queue for HandleEvents. Waiting at most 10 ms at a
    // time lets the loop notice a stop request and retry the backlog even when no events come.
    if (waitMs > 0) library_->WaitEventTimeout(nullptr, std::min(waitMs, 10));
    HandleEvents();
    OfferBacklog();
    now = std::chrono::steady_clock::now();
    if (now >= nextFrame) {
      Draw(false);
      // Counting from the last due time keeps the rate from drifting. After a delay the missed
      // frames are skipped: one due at 100 ms but reached at 150 makes the next due at 150, not at
      // 116.7.
      nextFrame = std::max(nextFrame + kFrameTime, now);
    }
  }
  CloseWindow();
}

void WindowFrontEnd::HandleEvents() {
  // The pointer is read once, so the tests and the calls below see the same value for the whole
  // batch.
  Machine* machine = machine_;
  SDL_Event event;
  while (library_->PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // From here on KeysExhausted reports the end of input and Deliver drops keys. The break
        // then stops a program that is running and would not ask for a key.
        closed_ = true;
        backlog_.clear();
        if (machine != nullptr) machine->PressBreakKey();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The window may have lost its contents or changed size although the frame is the same,
          // so the check for an unchanged frame is bypassed.
          Draw(true);
        }
        break;
      case SDL_KEYDOWN: {
        // SDL's modifier state has no flag for Ins, so the toggle is kept here and merged in by
        // BiosShiftFlags.
        if (event.key.keysym.scancode == SDL_SCANCODE_INSERT) insert_ = !insert_;
        WindowKey key =
            MapWindowKeyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod);
        if (key.action == WindowKey::Action::kToggleFullScreen) {
          bool full = library_->GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          library_->SetWindowFullscreen(sdl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
          Deliver(key);
        }
        // A press changes the shift flags as a release does, so both end by reporting them to the
        // machine.
        [[fallthrough]];
      }
      case SDL_KEYUP:
        if (machine != nullptr) {
          machine->keyboard().SetShiftFlags(BiosShiftFlags(library_->GetModState(), insert_));
        }
        break;
      case SDL_TEXTINPUT:
        for (const WindowKey& key : MapWindowText(event.text.text, library_->GetModState())) {
          Deliver(key);
        }
        break;
      default:
        break;
    }
  }
}

void WindowFrontEnd::Deliver(const WindowKey& key) {
  // Keys typed before the machine starts wait for it in the backlog.
  Machine* machine = machine_;
  if (closed_) return;
  switch (key.action) {
    case WindowKey::Action::kBreak:
      // Break also throws away waiting keys, so the rest of a pasted text is not typed after the
      // program stops.
      backlog_.clear();
      if (machine != nullptr) machine->PressBreakKey();
      break;
    case WindowKey::Action::kPause:
      if (machine != nullptr) machine->PressPauseKey();
      break;
    case WindowKey::Action::kKey:
      // When the backlog is full the newest key is lost and those already waiting keep their
      // order.
      if (backlog_.size() < kLargestBacklog) backlog_.push_back(key);
      break;
    default:
      break;
  }
}

// Keys wait here while the machine's 15-key queue is full, so pasted text is typed in full.
void WindowFrontEnd::OfferBacklog() {
  Machine* machine = machine_;
  while (machine != nullptr && !backlog_.empty()) {
    const WindowKey& key = backlog_.front();
    // A refused key stays at the front and is offered again on the next pass of the loop. It is
    // removed only after it is accepted, as `key` refers to the element itself.
    if (!machine->OfferKey(key.code, key.scanCode, key.shiftState)) return;
    backlog_.pop_front();
  }
}

void WindowFrontEnd::Draw(bool force) {
  Machine* machine = machine_;
  if (machine == nullptr) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // The phase comes from the clock, not from a frame count, so late frames do not slow the
  // blinking. At 1000 ms, 1000 / 267 is 3, which is odd, so blinking characters are off.
  bool blinkOn = ms / kCharacterBlinkMs % 2 == 0;
  bool cursorOn = ms / kCursorBlinkMs % 2 == 0;
  VideoFrameSource source = machine->TakeFrameSource();
  bool text = source.mode->kind == VideoMemoryKind::kText;
  // A blink phase matters only where it can be seen: the characters' in text modes, the cursor's
  // while it is visible.
  if (!force && source == shown_ && (!text || blinkOn == blinkOn_) &&
      (!source.cursorVisible || cursorOn == cursorOn_)) {
    return;
  }
  shown_ = source;
  blinkOn_ = blinkOn;
  cursorOn_ = cursorOn;
  Frame frame = RenderFrame(source, cursorOn, blinkOn);
  if (sdl_->texture == nullptr || sdl_->textureWidth != frame.width ||
      sdl_->textureHeight != frame.height) {
    if (sdl_->texture != nullptr) library_->DestroyTexture(sdl_->texture);
    sdl_->texture = library_->CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
    sdl_->textureWidth = frame.width;
    sdl_->textureHeight = frame.height;
  }
  if (sdl_->texture == nullptr) return;
  library_->UpdateTexture(sdl_->texture, nullptr, frame.pixels.data(),
                          frame.width * static_cast<int>(sizeof(uint32_t)));
  // The 4:3 display as large as the window allows, black bars beside or above it.
  int windowWidth = 0, windowHeight = 0;
  library_->GetRendererOutputSize(sdl_->renderer, &windowWidth, &windowHeight);
  // The smaller of the window's width and the width that 4:3 gives at full height. A 1920x1080
  // window gets 1440x1080, with bars of 240 pixels on the left and right.
  int displayWidth = std::min(windowWidth, windowHeight * 4 / 3);
  int displayHeight = displayWidth * 3 / 4;
  SDL_Rect display{(windowWidth - displayWidth) / 2, (windowHeight - displayHeight) / 2,
                   displayWidth, displayHeight};
  // The border shrinks and grows with the display: at 672 wide it is 16, at 1440 it is 34, rounded
  // down.
  int borderX = displayWidth * kBorderWidth / kDisplayWidth;
  int borderY = displayHeight * kBorderHeight / kDisplayHeight;
  SDL_Rect picture{display.x + borderX, display.y + borderY, displayWidth - 2 * borderX,
                   displayHeight - 2 * borderY};
  uint32_t border = source.borderRgb;
  // Painted from back to front: black over the whole window, the border colour over the display,
  // then the picture, which leaves the border showing around it.
  library_->SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  library_->RenderClear(sdl_->renderer);
  // The colour is packed as 0xRRGGBB, so 0x0000AA gives red 0, green 0 and blue 170.
  library_->SetRenderDrawColor(sdl_->renderer, border >> 16 & 0xFF, border >> 8 & 0xFF,
                               border & 0xFF, 255);
  library_->RenderFillRect(sdl_->renderer, &display);
  library_->RenderCopy(sdl_->renderer, sdl_->texture, nullptr, &picture);
  library_->RenderPresent(sdl_->renderer);
}

}  // namespace okb
