// SDL2, loaded the first time the window or the sound needs it: linked in, its forty-odd
// libraries would be loaded and started by every run, which would take most of the start-up.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace okb {

// The SDL functions the window and the audio device call.
#define OKB_SDL_FUNCTIONS(X) \
  X(CloseAudioDevice)        \
  X(CreateRenderer)          \
  X(CreateTexture)           \
  X(CreateWindow)            \
  X(DestroyRenderer)         \
  X(DestroyTexture)          \
  X(DestroyWindow)           \
  X(GetError)                \
  X(GetModState)             \
  X(GetRendererInfo)         \
  X(GetRendererOutputSize)   \
  X(GetWindowFlags)          \
  X(GL_GetProcAddress)       \
  X(Init)                    \
  X(InitSubSystem)           \
  X(OpenAudioDevice)         \
  X(PauseAudioDevice)        \
  X(PollEvent)               \
  X(Quit)                    \
  X(QuitSubSystem)           \
  X(RenderClear)             \
  X(RenderCopy)              \
  X(RenderFillRect)          \
  X(RenderPresent)           \
  X(SetHint)                 \
  X(SetRenderDrawColor)      \
  X(SetWindowFullscreen)     \
  X(ShowWindow)              \
  X(StartTextInput)          \
  X(UpdateTexture)           \
  X(WaitEventTimeout)

// Each function under its name without the SDL_ prefix: `sdl->CreateWindow(...)`.
struct SdlLibrary {
#define OKB_SDL_POINTER(name) decltype(&::SDL_##name) name;
  OKB_SDL_FUNCTIONS(OKB_SDL_POINTER)
#undef OKB_SDL_POINTER
};

// The library, loaded by the first call; nullptr when it cannot be loaded, with the reason in
// `whyNot`.
const SdlLibrary* LoadSdlLibrary(std::string* whyNot);

}  // namespace okb
