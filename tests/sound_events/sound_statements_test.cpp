#include "sound_events/sound_statements.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../core/exec_test_support.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

using Clock = std::chrono::steady_clock;

// Music and the life of a program: the end of a program, the break key, RUN and NEW.
class SoundStatementsTest : public ExecTest {
 protected:
  int Waiting() { return machine_.MachMusicState(music_state::kCount, 0); }

  // Runs `line`, pressing the break key once program line `runningLine` runs.
  std::string RunUntilBreak(const std::string& line, uint16_t runningLine) {
    in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
    std::thread presser([this, runningLine] {
      auto deadline = Clock::now() + std::chrono::seconds(10);
      while (in_.mem.Word(fv::CurrentLineNumber) != runningLine && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      machine_.PressBreakKey();
    });
    std::string output = Enter(line);
    presser.join();
    return output;
  }
};

TEST_F(SoundStatementsTest, BackgroundMusicOutlivesTheProgramUntilNew) {
  Load("10 PLAY \"MB T120 L1 CDE\"");
  EXPECT_EQ(Enter("RUN"), "");
  EXPECT_EQ(Waiting(), 2);
  EXPECT_TRUE(machine_.SpeakerOn());
  // RUN keeps the music state (the program sees MB still set) and the music.
  Load("10 PRINT PEEK(&H999); PLAY(0)");
  EXPECT_EQ(Enter("RUN"), " 1  2 \n");
  EXPECT_EQ(Enter("NEW"), "");
  EXPECT_EQ(Waiting(), 0);
  EXPECT_FALSE(machine_.SpeakerOn());
  EXPECT_EQ(Byte(fv::PlayBackground), 0);
  EXPECT_EQ(Byte(fv::PlayTempo), 120);
}

TEST_F(SoundStatementsTest, BreakKeyStopsBackgroundMusic) {
  Load("10 PLAY \"MB T120 L1 CDEFG\"\n20 GOTO 20");
  EXPECT_EQ(RunUntilBreak("RUN", 20), "Break in 20\n");
  EXPECT_EQ(Waiting(), 0);
  EXPECT_FALSE(machine_.SpeakerOn());
}

TEST_F(SoundStatementsTest, BreakKeyEndsAForegroundTuneAtOnce) {
  // Seven whole notes of two seconds each.
  Load("10 PLAY \"MF T120 L1 CDEFGAB\"\n20 PRINT \"not reached\"");
  auto start = Clock::now();
  EXPECT_EQ(RunUntilBreak("RUN", 10), "Break in 10\n");
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(8));
  EXPECT_FALSE(machine_.SpeakerOn());
}

}  // namespace
}  // namespace okb
