// Chooses the audio output for --audio and --clock.
#include "host/audio_output_factory.h"

#include "host/sdl_audio_output.h"
#include "host/wav_audio_output.h"

namespace okb {

// Clears the caller's output, then fills it according to the audio choice, so a null output with a
// true result means silence, not failure.
bool MakeAudioOutput(const HostOptions& options, std::unique_ptr<AudioOutput>& output,
                     std::string& error) {
  output.reset();
  switch (options.audio) {
    case AudioChoice::kAuto:
      if (!options.virtualClock) output = std::make_unique<SdlAudioOutput>();
      return true;
    case AudioChoice::kSdl:
      output = std::make_unique<SdlAudioOutput>();
      return true;
    case AudioChoice::kWav:
      output = WavAudioOutput::Create(options.wavPath, error);
      // Only the WAV case can return false, because a null result there means creation failed.
      return output != nullptr;
    case AudioChoice::kNone:
      return true;
  }
  return true;
}

}  // namespace okb
