// Where the speaker's sound goes: a WAV file or an audio device (none at all when silent).
#pragma once

#include <cstddef>
#include <cstdint>

namespace okb {

// The machine's side: 48 kHz mono signed 16-bit samples of the speaker.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // The next `count` samples; the note queue is first moved on to the time they end, so an
  // output that pulls samples at its own pace keeps background music in time. Any thread.
  virtual void RenderAudio(int16_t* samples, size_t count) = 0;
  virtual uint64_t RenderedSamples() const = 0;
  // The sample the machine's clock is at now.
  virtual uint64_t CurrentSample() const = 0;
  // Moves the render position on to `sample` without producing samples.
  virtual void SkipTo(uint64_t sample) = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts taking samples from `source`; false when it cannot (it has said why on stderr), and
  // the machine stays silent. A device is opened at the first sound, a file when attached.
  virtual bool Open(AudioSource& source) = 0;
  virtual bool OpensAtFirstSound() const = 0;
  // Nothing before `sample` changes any more: a file writes the samples up to there.
  virtual void Settle(uint64_t sample) {}
  // The sound ends at `sample`: a file writes the rest and closes, a device plays what it has.
  virtual void Close(uint64_t sample) = 0;
  // A device plays samples at its own pace; a virtual clock waiting for sound waits for it.
  virtual bool PlaysInRealTime() const { return false; }
};

}  // namespace okb
