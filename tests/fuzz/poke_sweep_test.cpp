// Whatever a program POKEs into the fixed variables or the boundary words, the host survives:
// the session that follows (variables, strings, files, SAVE, LOAD, LIST) ends in BASIC errors
// or odd results, never in a crash, a sanitizer report or a hang after its input has ended.
//
// `make test` runs every boundary-word case and a deterministic sample of the byte cases;
// OKBASIC_FULL_SWEEP=1 (set by `make fuzz`) runs all six values at every byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/fixed_variables.h"
#include "isolated_run.h"

namespace okb {
namespace {

namespace fs = std::filesystem;

constexpr int kByteValues[] = {0, 1, 127, 128, 254, 255};
constexpr int kParallel = 6;

std::string Hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "&H%X", value);
  return text;
}

// The session: the POKE runs first, then a program that exercises the regions the fixed
// variables describe; errors are counted and resumed a few times, then direct mode saves,
// loads and lists again until the input ends.
std::string Session(const std::string& pokes) {
  return "10 ON ERROR GOTO 100\r\n"
         "20 " +
         pokes +
         "\r\n"
         "30 A=1:B%=2:C#=3:D$=\"HELLO\"+STR$(A):DIM E(5),F$(3):F$(1)=D$+D$\r\n"
         "40 G$=STRING$(200,\"X\"):FOR I=1 TO 3:E(I)=I*I:NEXT:PRINT A;D$;F$(1);FRE(\"\")\r\n"
         "50 SAVE \"P\":SAVE \"Q\",A:OPEN \"O\",#1,\"D\":PRINT #1,D$:CLOSE:FILES\r\n"
         "60 OPEN \"I\",#1,\"D\":INPUT #1,H$:CLOSE:LIST 10-40\r\n"
         "70 LOAD \"Q\"\r\n"
         "90 END\r\n"
         "100 N=N+1:IF N<20 THEN RESUME NEXT ELSE END\r\n"
         "RUN\r\n"
         "LIST\r\n"
         "SAVE \"R\"\r\n"
         "LOAD \"P\"\r\n"
         "PRINT FRE(0)\r\n"
         "LIST\r\n";
}

struct PokeCase {
  std::string label;
  std::string pokes;
};

std::vector<PokeCase> ByteCases(bool full) {
  std::vector<PokeCase> cases;
  for (int address = 0; address < fv::kFixedVariablesEnd; ++address) {
    for (int v = 0; v < 6; ++v) {
      // The sample takes every value at the boundary words and the bookkeeping after them,
      // and beyond them one value at every fifth byte, a different value each time.
      if (!full && address >= 0x40 && (address % 5 != 0 || v != address / 5 % 6)) continue;
      std::string poke = "POKE " + Hex(address) + "," + std::to_string(kByteValues[v]);
      cases.push_back({poke, poke});
    }
  }
  return cases;
}

std::vector<PokeCase> WordCases() {
  const uint16_t words[] = {fv::ProgramTextStart,   fv::VariablesStart,    fv::ArraysStart,
                            fv::ArraysEnd,          fv::StringSpaceBottom, fv::StringSpaceTop,
                            fv::DynamicBlockBottom, fv::StackFloor,        fv::StackTop,
                            fv::MemoryTop,          fv::MemoryTopLimit,    fv::FileBlocksStart,
                            fv::FileBlockSize,      fv::RecordSizeOption};
  const int values[] = {0,      1,      2,      0x7FFF, 0x8000, 0xFFFE, 0xFFFF, 0x0B1F,
                        0x0B20, 0x1010, 0x1011, 0x2000, 0xF000, 0xFDFC, 0xFDFE, 0xFFFD};
  std::vector<PokeCase> cases;
  for (uint16_t word : words) {
    for (int value : values) {
      std::string poke = "POKE " + Hex(word) + "," + std::to_string(value & 0xFF) + ":POKE " +
                         Hex(word + 1) + "," + std::to_string(value >> 8);
      cases.push_back({"word " + Hex(word) + "=" + Hex(value), poke});
    }
    // Relative to what the word holds: one and two either side.
    for (int delta : {-2, -1, 1, 2}) {
      std::string expression =
          "PEEK(" + Hex(word) + ")+256*PEEK(" + Hex(word + 1) + ")+(" + std::to_string(delta) + ")";
      // The new value is folded into 0-65535 and split without AND, which wants an integer.
      std::string poke = "W=" + expression +
                         ":IF W<0 THEN W=W+65536\r\n"
                         "25 IF W>65535 THEN W=W-65536\r\n"
                         "26 H=INT(W/256):POKE " +
                         Hex(word) + ",W-256*H:POKE " + Hex(word + 1) + ",H";
      cases.push_back({"word " + Hex(word) + (delta > 0 ? "+" : "") + std::to_string(delta), poke});
    }
  }
  return cases;
}

void Sweep(const std::vector<PokeCase>& cases) {
  // In memory where there is such a folder: every session saves, and saves reach the disk.
  char inMemory[] = "/dev/shm/okb-sweep-XXXXXX";
  char onDisk[] = "/tmp/okb-sweep-XXXXXX";
  char* pattern = mkdtemp(inMemory) ? inMemory : onDisk;
  ASSERT_TRUE(pattern == inMemory || mkdtemp(onDisk)) << "no scratch folder";
  std::vector<fuzz::IsolatedSession> sessions;
  for (const PokeCase& c : cases) sessions.push_back({Session(c.pokes), 20});
  std::vector<fuzz::IsolatedOutcome> outcomes = fuzz::RunIsolated(sessions, pattern, kParallel);
  fs::remove_all(pattern);
  std::string failures;
  int failed = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (outcomes[i].clean) continue;
    if (++failed <= 30) failures += "  " + cases[i].label + ": " + outcomes[i].what + "\n";
  }
  EXPECT_EQ(failed, 0) << failed << " of " << cases.size() << " sessions failed:\n" << failures;
}

bool FullSweep() {
  const char* full = std::getenv("OKBASIC_FULL_SWEEP");
  return full && *full == '1';
}

TEST(PokeSweepTest, AnyByteOfTheFixedVariables) {
  Sweep(ByteCases(FullSweep()));
}

TEST(PokeSweepTest, AnyValueOfABoundaryWord) {
  Sweep(WordCases());
}

}  // namespace
}  // namespace okb
