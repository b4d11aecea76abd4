// The audio output the command line asks for.
#pragma once

#include <memory>
#include <string>

#include "host/host_options.h"
#include "machine/audio_output.h"

namespace okb {

// The output for --audio (nullptr for none: silent, all timing kept). Without --audio a real
// clock uses the audio device and a virtual clock stays silent. False (and `error` says why)
// when the WAV file cannot be created.
bool MakeAudioOutput(const HostOptions& options, std::unique_ptr<AudioOutput>& output,
                     std::string& error);

}  // namespace okb
