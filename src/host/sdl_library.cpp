// Loading SDL2 and finding its functions.
#include "host/sdl_library.h"

#include <dlfcn.h>

namespace okb {

namespace {

// The library's run-time name, the one its development package links against.
constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

struct LoadedSdl {
  SdlLibrary functions{};
  bool loaded = false;
  std::string whyNot;
};

LoadedSdl Load() {
  LoadedSdl result;
  void* handle = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    result.whyNot = error != nullptr ? error : kSdlLibraryName;
    return result;
  }
#define OKB_SDL_FIND(name)                                                            \
  result.functions.name =                                                             \
      reinterpret_cast<decltype(result.functions.name)>(dlsym(handle, "SDL_" #name)); \
  if (result.functions.name == nullptr) {                                             \
    result.whyNot = std::string(kSdlLibraryName) + " has no SDL_" #name;              \
    dlclose(handle);                                                                  \
    return result;                                                                    \
  }
  OKB_SDL_FUNCTIONS(OKB_SDL_FIND)
#undef OKB_SDL_FIND
  // Stays loaded for the process's life: SDL's threads and exit handlers live in it.
  result.loaded = true;
  return result;
}

}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string* whyNot) {
  static const LoadedSdl sdl = Load();
  if (!sdl.loaded) {
    *whyNot = sdl.whyNot;
    return nullptr;
  }
  return &sdl.functions;
}

}  // namespace okb
