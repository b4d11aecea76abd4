#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace okb {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr size_t kWavHeader = 44;
constexpr size_t kUnit = kRate / 400;  // samples in a sound unit of 1/400 s

// A stretch of samples that are all silent (0) or all sounding.
struct SampleRun {
  bool sounding;
  size_t start;
  size_t length;
};

std::vector<SampleRun> Runs(const std::vector<int16_t>& samples) {
  std::vector<SampleRun> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    bool sounding = samples[i] != 0;
    if (runs.empty() || runs.back().sounding != sounding) runs.push_back({sounding, i, 0});
    ++runs.back().length;
  }
  return runs;
}

std::vector<SampleRun> SoundingRuns(const std::vector<int16_t>& samples) {
  std::vector<SampleRun> sounding;
  for (const SampleRun& run : Runs(samples)) {
    if (run.sounding) sounding.push_back(run);
  }
  return sounding;
}

// The mean period in samples of the square wave in a run, from its upward zero crossings.
double Period(const std::vector<int16_t>& samples, const SampleRun& run) {
  size_t first = 0, last = 0, crossings = 0;
  for (size_t i = run.start + 1; i < run.start + run.length; ++i) {
    if (samples[i - 1] < 0 && samples[i] > 0) {
      if (crossings++ == 0) first = i;
      last = i;
    }
  }
  return crossings < 2 ? 0 : static_cast<double>(last - first) / static_cast<double>(crossings - 1);
}

// Runs programs under the virtual clock and reads the sound they made from the WAV file
// (--audio=wav) or from what SDL's disk audio driver wrote (--audio=sdl).
class SoundOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/okb-sound-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Get(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // Runs `program`; returns its exit status.
  int Run(const std::string& program, const std::string& options,
          const std::string& environment = "") {
    std::ofstream(folder_ / "P.BAS", std::ios::binary) << program;
    std::string command = "cd '" + folder_.string() + "' && " + environment +
                          " '" OKBASIC_BINARY "' --clock=virtual " + options +
                          " P.BAS </dev/null >OUT.TXT 2>ERR.TXT";
    return std::system(command.c_str());
  }

  static std::vector<int16_t> Samples(const std::string& bytes, size_t from) {
    std::vector<int16_t> samples((bytes.size() - from) / 2);
    std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
  }

  // The samples of the WAV file the program wrote, after checking its header.
  std::vector<int16_t> Wav(const std::string& program) {
    EXPECT_EQ(Run(program, "--audio=wav:OUT.WAV"), 0) << Get("ERR.TXT");
    std::string wav = Get("OUT.WAV");
    if (wav.size() < kWavHeader) {
      ADD_FAILURE() << "no WAV file";
      return {};
    }
    auto word = [&](size_t at, int bytes) {
      uint32_t value = 0;
      for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(wav[at + i]);
      return value;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(word(4, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(word(20, 2), 1u);  // PCM
    EXPECT_EQ(word(22, 2), 1u);  // mono
    EXPECT_EQ(word(24, 4), static_cast<uint32_t>(kRate));
    EXPECT_EQ(word(34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(word(40, 4), wav.size() - kWavHeader);
    return Samples(wav, kWavHeader);
  }

  fs::path folder_;
};

TEST_F(SoundOutputTest, QuarterNoteSoundsSevenEighthsThenRests) {
  std::vector<int16_t> samples = Wav("10 PLAY \"L4T120C\"\n");
  std::vector<SampleRun> runs = Runs(samples);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].sounding);
  EXPECT_EQ(runs[1].length, 175 * kUnit);
  // The articulation's eighth is silence up to the end of the note (and of the file).
  EXPECT_EQ(runs[2].length, 25 * kUnit);
  EXPECT_NEAR(Period(samples, runs[1]), kRate / 1047.0, 1.0);  // C of octave 4
}

TEST_F(SoundOutputTest, ArticulationsShapeTheNote) {
  std::vector<int16_t> legato = Wav("10 PLAY \"MLC\"\n");
  std::vector<SampleRun> runs = Runs(legato);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].length, 200 * kUnit);
  std::vector<int16_t> staccato = Wav("10 PLAY \"MSCC\"\n");
  runs = Runs(staccato);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].length, 150 * kUnit);
  EXPECT_EQ(runs[2].length, 50 * kUnit);
  EXPECT_EQ(runs[3].length, 150 * kUnit);
  EXPECT_EQ(runs[4].length, 50 * kUnit);
}

TEST_F(SoundOutputTest, NotesHaveTheFrequenciesOfTheirOctaves) {
  const struct {
    const char* notes;
    double hertz;
  } cases[] = {{"O0C", 65}, {"O6C", 4186}, {"O2A", 440}, {"O2A-", 415}, {"N1", 65}, {"N84", 7902}};
  for (const auto& c : cases) {
    std::vector<int16_t> samples = Wav(std::string("10 PLAY \"") + c.notes + "\"\n");
    std::vector<SampleRun> runs = SoundingRuns(samples);
    ASSERT_EQ(runs.size(), 1u) << c.notes;
    EXPECT_NEAR(Period(samples, runs[0]), kRate / c.hertz, 1.0) << c.notes;
  }
}

TEST_F(SoundOutputTest, SoundAndBeepHaveTheirLengthsAndFrequencies) {
  std::vector<int16_t> samples = Wav("10 SOUND 1000, 18.2\n20 SOUND 30, 18.2: BEEP\n");
  std::vector<SampleRun> runs = Runs(samples);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].length, static_cast<size_t>(kRate));  // one second
  EXPECT_NEAR(Period(samples, runs[1]), kRate / 1000.0, 1.0);
  // 30 Hz is below hearing: 400 units of silence (and the statements around it) before BEEP.
  EXPECT_GE(runs[2].length, 400 * kUnit);
  EXPECT_LT(runs[2].length, 400 * kUnit + kRate / 100);
  EXPECT_EQ(runs[3].length, 100 * kUnit);
  EXPECT_NEAR(Period(samples, runs[3]), kRate / 800.0, 1.0);
}

TEST_F(SoundOutputTest, ProgramsThatDriveTheSpeakerPortsAreHeard) {
  // Channel 2 loaded with 1193 (1000 Hz), the speaker on for about 100 statements.
  std::vector<int16_t> samples =
      Wav("10 OUT &H43, &HB6: OUT &H42, &HA9: OUT &H42, &H4\n"
          "20 OUT &H61, INP(&H61) OR 3: FOR I = 1 TO 98: NEXT: OUT &H61, INP(&H61) AND &HFC\n");
  std::vector<SampleRun> runs = SoundingRuns(samples);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(static_cast<double>(runs[0].length), kRate / 10.0, kRate / 100.0);
  EXPECT_NEAR(Period(samples, runs[0]), kRate / 1000.0, 1.0);
}

TEST_F(SoundOutputTest, BackgroundMusicPlaysOnAfterTheProgramEnds) {
  std::vector<int16_t> samples = Wav("10 PLAY \"MB T120 L4 CDE\"\n20 END\n");
  std::vector<SampleRun> runs = SoundingRuns(samples);
  ASSERT_EQ(runs.size(), 3u);
  for (const SampleRun& run : runs) EXPECT_EQ(run.length, 175 * kUnit);
  EXPECT_EQ(runs[1].start - runs[0].start, 200 * kUnit);
  EXPECT_EQ(runs[2].start - runs[1].start, 200 * kUnit);
}

// SDL's disk audio driver stands in for a sound card: what the device was given must be the
// samples of the WAV file.
TEST_F(SoundOutputTest, AudioDeviceGetsTheSameSamplesAsTheWavFile) {
  const std::string program = "10 PLAY \"T240 L8 CDE\": SOUND 1000, 2: BEEP\n";
  std::vector<int16_t> wav = Wav(program);
  std::string environment =
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (folder_ / "DEVICE.RAW").string() + "'";
  ASSERT_EQ(Run(program, "--audio=sdl", environment), 0);
  std::string device = Get("DEVICE.RAW");
  if (device.empty())
    GTEST_SKIP() << "SDL could not open its disk audio driver: " << Get("ERR.TXT");
  std::vector<int16_t> played = Samples(device, 0);
  std::vector<SampleRun> wavRuns = SoundingRuns(wav);
  std::vector<SampleRun> playedRuns = SoundingRuns(played);
  ASSERT_FALSE(wavRuns.empty());
  ASSERT_FALSE(playedRuns.empty());
  size_t wavStart = wavRuns.front().start;
  size_t length = wavRuns.back().start + wavRuns.back().length - wavStart;
  size_t playedStart = playedRuns.front().start;
  ASSERT_GE(played.size(), playedStart + length);
  EXPECT_TRUE(std::equal(wav.begin() + wavStart, wav.begin() + wavStart + length,
                         played.begin() + playedStart));
}

}  // namespace
}  // namespace okb
