// The SDL2 audio device behind --audio=library_->
#include "host/sdl_audio_output.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "host/sdl_library.h"
#include "machine/speaker.h"

namespace okb {

namespace {

constexpr int kBufferSamples = 1024;
constexpr int kDrainPollMs = 5;
constexpr auto kLongestDrain = std::chrono::seconds(2);

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  library_->CloseAudioDevice(device_);
  library_->QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fill(void* self, uint8_t* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  output->source_->RenderAudio(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2);
}

bool SdlAudioOutput::Open(AudioSource& source) {
  std::string loadError;
  library_ = LoadSdlLibrary(&loadError);
  if (library_ == nullptr) {
    std::fprintf(stderr, "okbasic: SDL2 cannot be loaded (%s); sound stays silent\n",
                 loadError.c_str());
    return false;
  }
  if (library_->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "okbasic: no audio device (%s); sound stays silent\n",
                 library_->GetError());
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = Speaker::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  source_ = &source;
  device_ = library_->OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    std::fprintf(stderr, "okbasic: no audio device (%s); sound stays silent\n",
                 library_->GetError());
    library_->QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  bufferSamples_ = obtained.samples;
  // The device starts with the sound that is starting now.
  source.SkipTo(source.CurrentSample());
  library_->PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Close(uint64_t sample) {
  if (device_ == 0) return;
  // The sound up to `sample` is played out: the device takes it (within a generous limit, in
  // case it stalls), then gets the time of two more buffers to let it be heard.
  auto deadline = std::chrono::steady_clock::now() + kLongestDrain;
  while (source_->RenderedSamples() < sample && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kDrainPollMs));
  }
  std::this_thread::sleep_for(
      std::chrono::microseconds(int64_t{2 * bufferSamples_} * 1000000 / Speaker::kSampleRate));
  library_->CloseAudioDevice(device_);
  device_ = 0;
  library_->QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace okb
