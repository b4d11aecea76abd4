// Statements that replace a whole file never destroy the old one: a disk that fills up on any
// write of SAVE (tokenised and ASCII) or BSAVE leaves the old file byte for byte, reports
// "Disk full" and leaves no file that FILES shows. OPEN FOR OUTPUT keeps DOS's truncation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../core/exec_test_support.h"

namespace okb {
namespace {

namespace fs = std::filesystem;

class SafeSaveTest : public ScratchDriveTest {
 protected:
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  int FileCount() { return static_cast<int>(std::distance(fs::directory_iterator(folder_), {})); }
};

TEST_F(SafeSaveTest, AFullDiskOnAnyWriteKeepsTheOldFile) {
  const std::string old = std::string("old contents\x00\xFF", 14);
  for (const char* statement : {"SAVE \"KEEP\"", "SAVE \"KEEP\",A", "BSAVE \"KEEP\",0,20000"}) {
    Load("10 REM " + std::string(200, 'x'));
    for (int line = 20; line < 400; line += 10)
      Load(std::to_string(line) + " PRINT " + std::to_string(line));
    // Each of these saves writes at least twice (the data, and the last buffer at close).
    Put("KEEP.BAS", old);
    Enter(statement);
    ASSERT_GT(Get("KEEP.BAS").size(), 500u) << statement;
    for (int n = 1; n <= 2; ++n) {
      Put("KEEP.BAS", old);
      dos_.FailWriteNumber(n);
      EXPECT_NE(Enter(statement).find("Disk full"), std::string::npos) << statement << " " << n;
      dos_.FailWriteNumber(0);
      EXPECT_EQ(Get("KEEP.BAS"), old) << statement << " " << n;
      EXPECT_EQ(FileCount(), 1) << statement << " " << n;
    }
    Enter("NEW");
  }
}

TEST_F(SafeSaveTest, ALeftoverTemporaryIsHiddenAndReused) {
  Put(".KEEP.BAS.saving", "left by a killed run");
  Put("KEEP.BAS", "old");
  EXPECT_EQ(Enter("FILES").find("SAVING"), std::string::npos);
  Load("10 PRINT 1");
  Enter("SAVE \"KEEP\",A");
  EXPECT_EQ(Get("KEEP.BAS"), "10 PRINT 1\r\n\x1A");
  EXPECT_FALSE(fs::exists(folder_ / ".KEEP.BAS.saving"));
}

TEST_F(SafeSaveTest, OpenForOutputStillTruncatesAtOnce) {
  Put("DATA", "old contents");
  Enter("OPEN \"O\",#1,\"DATA\"");
  EXPECT_EQ(Get("DATA"), "");
  Enter("CLOSE");
}

}  // namespace
}  // namespace okb
