// Writes the speaker's samples to a 48 kHz, 16-bit mono WAV file as they settle.
#include "host/wav_audio_output.h"

#include <cerrno>
#include <cstring>

#include "machine/speaker.h"

namespace okb {

namespace {

// Streams the machine's sound to disk. A header with an empty data size goes out first, samples
// are rendered and appended in chunks as settled time advances, and closing renders the rest and
// rewrites the header with the real length. Open must supply the source before samples can be
// written. Open, Settle and Close take the mutex, and WriteUpTo relies on its caller holding it. A
// failed write or a full file sets a flag that stops further rendering.
constexpr uint32_t kHeaderSize = 44;
constexpr size_t kChunkSamples = 4096;
// A WAV file's sizes are 32-bit.
constexpr uint64_t kLargestDataBytes = 0xFFFFFFFFu - kHeaderSize;

// Stores the lowest bytes first, as RIFF requires whatever the host's byte order: 44 in 4 bytes
// becomes 2C 00 00 00.
void PutWord(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void FillHeader(uint8_t header[kHeaderSize], uint32_t dataBytes) {
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own tag and size field, 8 bytes, so a file without samples says
  // 36.
  PutWord(header + 4, dataBytes + kHeaderSize - 8, 4);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutWord(header + 16, 16, 4);  // format chunk size
  PutWord(header + 20, 1, 2);   // PCM
  PutWord(header + 22, 1, 2);   // mono
  PutWord(header + 24, Speaker::kSampleRate, 4);
  PutWord(header + 28, Speaker::kSampleRate * 2, 4);
  PutWord(header + 32, 2, 2);   // bytes per frame
  PutWord(header + 34, 16, 2);  // bits per sample
  std::memcpy(header + 36, "data", 4);
  PutWord(header + 40, dataBytes, 4);
}

}  // namespace

std::unique_ptr<WavAudioOutput> WavAudioOutput::Create(const std::string& path,
                                                       std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  uint8_t header[kHeaderSize];
  FillHeader(header, 0);
  if (file == nullptr || std::fwrite(header, kHeaderSize, 1, file) != 1) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    if (file != nullptr) std::fclose(file);
    return nullptr;
  }
  return std::unique_ptr<WavAudioOutput>(new WavAudioOutput(file, path));
}

WavAudioOutput::~WavAudioOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavAudioOutput::Open(AudioSource& source) {
  std::lock_guard<std::mutex> lock(mutex_);
  source_ = &source;
  // Positions are the source's own sample numbers, so counting goes on from what it has already
  // rendered.
  written_ = source.RenderedSamples();
  return true;
}

void WavAudioOutput::WriteUpTo(uint64_t sample) {
  int16_t samples[kChunkSamples];
  while (source_ != nullptr && written_ < sample && !failed_) {
    size_t count = static_cast<size_t>(std::min<uint64_t>(sample - written_, kChunkSamples));
    // Tested in bytes, two per sample, before rendering, so the header's 32-bit sizes cannot
    // overflow.
    if ((written_ + count) * 2 > kLargestDataBytes) {
      failed_ = true;
      std::fprintf(stderr, "okbasic: %s: the WAV file is full; the rest of the sound is lost\n",
                   path_.c_str());
      return;
    }
    source_->RenderAudio(samples, count);
    if (std::fwrite(samples, 2, count, file_) != count) {
      failed_ = true;
      std::fprintf(stderr, "okbasic: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
      return;
    }
    written_ += count;
  }
}

void WavAudioOutput::Settle(uint64_t sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  WriteUpTo(sample);
}

void WavAudioOutput::Close(uint64_t sample) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second Close finds no file and does nothing.
  if (file_ == nullptr) return;
  WriteUpTo(sample);
  uint8_t header[kHeaderSize];
  FillHeader(header, static_cast<uint32_t>(written_ * 2));
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, kHeaderSize, 1, file_) == 1;
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  // A failure in WriteUpTo has already printed its message.
  if (!ok && !failed_) {
    std::fprintf(stderr, "okbasic: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
  }
}

}  // namespace okb
