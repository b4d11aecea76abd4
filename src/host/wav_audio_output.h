// --audio=wav:FILE: the speaker's sound from machine start to exit, sample for sample.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "machine/audio_output.h"

namespace okb {

class WavAudioOutput : public AudioOutput {
 public:
  // Creates the file; nullptr (and `error` says why) when it cannot.
  static std::unique_ptr<WavAudioOutput> Create(const std::string& path, std::string& error);
  ~WavAudioOutput() override;

  bool Open(AudioSource& source) override;
  bool OpensAtFirstSound() const override { return false; }
  void Settle(uint64_t sample) override;
  void Close(uint64_t sample) override;

 private:
  WavAudioOutput(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
  void WriteUpTo(uint64_t sample);

  std::mutex mutex_;
  std::FILE* file_;
  std::string path_;
  AudioSource* source_ = nullptr;
  uint64_t written_ = 0;
  bool failed_ = false;
};

}  // namespace okb
