// --audio=sdl: the speaker played through an SDL2 audio device.
#pragma once

#include <cstdint>

#include "machine/audio_output.h"

namespace okb {

struct SdlLibrary;

// Opened at the first sound. The device's own callback pulls the samples, moving the note
// queue on as it goes, so background music keeps time however busy the interpreter is. When
// no device opens, a notice goes to standard error and the machine stays silent.
class SdlAudioOutput : public AudioOutput {
 public:
  ~SdlAudioOutput() override;
  bool Open(AudioSource& source) override;
  bool OpensAtFirstSound() const override { return true; }
  void Close(uint64_t sample) override;
  bool PlaysInRealTime() const override { return true; }

 private:
  static void Fill(void* self, uint8_t* stream, int length);

  const SdlLibrary* library_ = nullptr;
  AudioSource* source_ = nullptr;
  uint32_t device_ = 0;
  int bufferSamples_ = 0;
};

}  // namespace okb
