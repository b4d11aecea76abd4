/*
 * Checks the interpreter from outside, as a finished program: what it prints, and which bytes and
 * files it leaves on disk. A test writes its input files with Put, starts the binary through a
 * shell with Run, and compares the printed text or what Get reads back. The tests share nothing
 * but the fixture, whose folder is made afresh for each one. Each Run is a new process, so only
 * files carry state from one run to the next within a test.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace okb {
namespace {

namespace fs = std::filesystem;

// Runs the interpreter on a program in a scratch folder (drive C:) and looks at the files it
// leaves there: the byte layouts of saved programs and memory images.
class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a literal.
    char pattern[] = "/tmp/okb-programs-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    // A file that does not exist reads as an empty string, so the size checks in the tests also
    // catch a file that was never written.
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Standard output of `okbasic program` with empty standard input; `limit` runs it under a
  // file-size limit (in 512-byte blocks).
  std::string Run(const std::string& program, int limit = 0, const std::string& input = "") {
    // The input file lies in the scratch folder itself, so it shows in FILES and in counts of the
    // folder's entries.
    Put("STDIN.TXT", input);
    std::string command = "cd '" + folder_.string() + "' && ";
    // The limit is set in the shell that popen starts, so it binds the interpreter but not the
    // test process.
    if (limit > 0) command += "ulimit -f " + std::to_string(limit) + " && ";
    // `program` goes in unquoted, so it can carry options and its own shell quotes. Left empty, it
    // starts direct mode, which takes its lines from `input`.
    command += "'" OKBASIC_BINARY "' " + program + " <STDIN.TXT 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    pclose(pipe);
    return output;
  }

  fs::path folder_;
};

TEST_F(ProgramFilesTest, SavedProgramsHaveTheirExactLayouts) {
  Put("MAKE.BAS",
      "10 PRINT \"HI\"\r\n20 SAVE \"T\": SAVE \"A\",A: BSAVE \"S\",&H300,7: SYSTEM\r\n");
  EXPECT_EQ(Run("MAKE.BAS"), "HI\n");
  std::string tokenised = Get("T.BAS");
  ASSERT_GE(tokenised.size(), 10u);
  EXPECT_EQ(static_cast<uint8_t>(tokenised[0]), 0xFF);
  // The line number is stored low byte first: 0A 00 is 10. The explicit length 2 keeps the zero
  // byte, where a plain literal would end.
  EXPECT_EQ(tokenised.substr(3, 2), std::string("\x0A\x00", 2));  // line 10
  EXPECT_EQ(tokenised.substr(tokenised.size() - 3), std::string("\x00\x00\x1A", 3));
  EXPECT_EQ(Get("A.BAS"),
            "10 PRINT \"HI\"\r\n20 SAVE \"T\": SAVE \"A\",A: BSAVE \"S\",&H300,7: SYSTEM\r\n\x1A");
  std::string image = Get("S.BAS");
  // 7 bytes of header, the 7 bytes saved and a closing 1A make 15. In the header, bytes 3-4 are
  // the offset &H300 (00 03) and bytes 5-6 the length (07 00).
  ASSERT_EQ(image.size(), 15u);
  EXPECT_EQ(image.substr(0, 7), std::string("\xFD\x00\x10\x00\x03\x07\x00", 7));
  EXPECT_EQ(image[7], ':');
  EXPECT_EQ(image.back(), '\x1A');
  // Loading the tokenised file and saving it again gives the same bytes.
  fs::remove(folder_ / "T.BAS");
  // The text form now runs under another name, because its own SAVE "A",A writes A.BAS again.
  // T.BAS was removed first, so the one read below comes from this run.
  fs::rename(folder_ / "A.BAS", folder_ / "AGAIN.BAS");
  EXPECT_EQ(Run("AGAIN.BAS"), "HI\n");
  std::string fromText = Get("T.BAS");
  EXPECT_EQ(fromText, tokenised);
  EXPECT_EQ(Run("T.BAS"), "HI\n");
  EXPECT_EQ(Get("T.BAS"), tokenised);
}

TEST_F(ProgramFilesTest, TextProgramsLoadWithAnyLineEnds) {
  Put("LF.BAS", "10 PRINT 1\n20 PRINT 2\n30 SYSTEM\n");
  Put("CR.BAS", "10 PRINT 3\r20 PRINT 4\r30 SYSTEM\r");
  // The literal is split after \x1A because the digits of 40 would otherwise be read as part of
  // the hex escape.
  Put("CRLF.BAS",
      "10 PRINT 5\r\n20 PRINT 6\r\n30 SYSTEM\r\n\x1A"
      "40 PRINT 7\r\n");
  // The names also cover the lookup: lower case finds the upper-case file, and a name without an
  // extension gets .BAS.
  EXPECT_EQ(Run("lf.bas"), " 1 \n 2 \n");
  EXPECT_EQ(Run("CR"), " 3 \n 4 \n");
  EXPECT_EQ(Run("crlf"), " 5 \n 6 \n");
  // LF CR keeps a line feed inside a line, and SAVE ,A writes it back that way.
  std::string withLineFeed = "10 PRINT \"A\";\n\r: PRINT \"B\"\r\n20 SAVE \"OUT\",A: SYSTEM\r\n";
  Put("LFIN.BAS", withLineFeed);
  EXPECT_EQ(Run("LFIN"), "AB\n");
  EXPECT_EQ(Get("OUT.BAS"), withLineFeed + "\x1A");
}

TEST_F(ProgramFilesTest, AFailedSaveLeavesThePreviousFileIntact) {
  std::string program = "10 SAVE \"OLD\"\r\n20 SYSTEM\r\n";
  // Thirty lines with 60 x's each come to more than 1800 bytes in either format, well over the
  // 1024 bytes that a limit of 2 blocks allows.
  for (int line = 100; line < 400; line += 10)
    program += std::to_string(line) + " REM " + std::string(60, 'x') + "\r\n";
  Put("BIG.BAS", program);
  Put("OLD.BAS", "previous");
  std::string output = Run("BIG.BAS", 2);
  EXPECT_NE(output.find("Disk full"), std::string::npos) << output;
  EXPECT_EQ(Get("OLD.BAS"), "previous");
  // The three are BIG.BAS, OLD.BAS and STDIN.TXT; a temporary file left by the failed save would
  // be a fourth.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(ProgramFilesTest, MemoryImagesLoadAtTheirOwnOrAGivenOffset) {
  Put("IMAGE.BAS",
      "10 BSAVE \"S\",&H300,7: BLOAD \"S\",&H8000: BSAVE \"T\",&H8000,7\r\n"
      "20 BLOAD \"T.BAS\": BSAVE \"U\",&H8000,7: SYSTEM\r\n");
  EXPECT_EQ(Run("IMAGE.BAS"), "");
  std::string saved = Get("S.BAS");
  ASSERT_EQ(saved.size(), 15u);
  // The two images differ only in the offset field, which for &H8000 is 00 80.
  EXPECT_EQ(Get("T.BAS"), saved.substr(0, 3) + std::string("\x00\x80", 2) + saved.substr(5));
  EXPECT_EQ(Get("U.BAS"), Get("T.BAS"));
}

TEST_F(ProgramFilesTest, AProtectedProgramRunsButCannotBeRead) {
  Put("MAKE.BAS", "10 PRINT \"SECRET\"\r\n20 SAVE \"P\",P: SAVE \"T\": SYSTEM\r\n");
  EXPECT_EQ(Run("MAKE.BAS"), "SECRET\n");
  std::string tokenised = Get("T.BAS");
  std::string scrambled = Get("P.BAS");
  // Protection keeps the length: the first byte changes from FF to FE, the final 1A stays plain,
  // and the bytes between are scrambled.
  ASSERT_EQ(scrambled.size(), tokenised.size());
  EXPECT_EQ(static_cast<uint8_t>(scrambled[0]), 0xFE);
  EXPECT_EQ(scrambled.back(), '\x1A');
  EXPECT_EQ(scrambled.find("SECRET"), std::string::npos);
  EXPECT_NE(scrambled.substr(1), tokenised.substr(1));
  // It runs; its own plain SAVE "T" now writes the protected form again, byte for byte.
  EXPECT_EQ(Run("P.BAS"), "SECRET\n");
  EXPECT_EQ(Get("P.BAS"), scrambled);
  EXPECT_EQ(Get("T.BAS"), scrambled);
  Put("MORE.BAS", "30 PRINT 3\r\n");
  for (const char* command : {"LIST", "LIST 10", "LLIST", "EDIT 10", "10 PRINT 1", "DELETE 10",
                              "RENUM", "SAVE \"A\",A", "MERGE \"MORE\""}) {
    // Each command gets a process of its own, since with redirected input the first error ends the
    // interpreter.
    std::string output = Run("", 0, "LOAD \"P\"\r\n" + std::string(command) + "\r\n");
    EXPECT_NE(output.find("Illegal function call"), std::string::npos) << command << output;
    EXPECT_EQ(output.find("SECRET"), std::string::npos) << command << output;
  }
  EXPECT_NE(Run("", 0, "LOAD \"MORE\"\r\nMERGE \"P\"\r\n").find("Bad file mode"),
            std::string::npos);
  // NEW and the next load end the protection.
  std::string output = Run("", 0, "LOAD \"P\"\r\nNEW\r\n10 PRINT 1\r\nLIST\r\n");
  EXPECT_NE(output.find("10 PRINT 1"), std::string::npos) << output;
  output = Run("", 0, "LOAD \"P\"\r\nLOAD \"MORE\"\r\nLIST\r\n");
  EXPECT_NE(output.find("30 PRINT 3"), std::string::npos) << output;
}

TEST_F(ProgramFilesTest, ADirectStatementStopsATextLoad) {
  // With standard input redirected, an error ends the interpreter after its message.
  Put("D.BAS", "10 PRINT 1\r\nPRINT 2\r\n20 PRINT 3\r\n");
  // The load fails at the second line and ends the run, so the LIST waiting in the input prints
  // nothing.
  EXPECT_EQ(Run("D.BAS", 0, "LIST\r\n"), "Direct statement in file");
  Put("LONG.BAS", "10 REM " + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(Run("LONG.BAS"), "Line buffer overflow");
}

TEST_F(ProgramFilesTest, MountedDrivesAreSeparateDisks) {
  fs::create_directories(folder_ / "bdrive");
  std::ofstream(folder_ / "bdrive" / "y.txt") << "y";
  Put("X", "x");
  Put("R.BAS",
      "10 ON ERROR GOTO 30\r\n20 NAME \"X\" AS \"B:X\": SYSTEM\r\n"
      "30 PRINT ERR: FILES \"B:\": SYSTEM\r\n");
  // The first 25 characters are the error number's line (5), an empty line (1) and the entry for
  // y.txt (19). The rest is not compared, as the free space depends on the host.
  std::string output = Run("--drive=B:'" + (folder_ / "bdrive").string() + "' R.BAS");
  EXPECT_EQ(output.substr(0, 25), " 74 \n\nY       .TXT      \n") << output;
}

TEST_F(ProgramFilesTest, FilesListsShortNamesFoldersAndFreeSpace) {
  // The program deletes Run's input file before listing, which POSIX allows while the file is
  // open.
  Put("LIST.BAS", "10 KILL \"STDIN.TXT\": FILES: SYSTEM\r\n");
  Put("b.txt", "");
  Put("Long_File_Name.text", "");
  fs::create_directories(folder_ / "sub");
  std::string output = Run("LIST.BAS");
  EXPECT_EQ(output.substr(0, output.find("Bytes free")).substr(0, 4), "C:\\\n");
  EXPECT_NE(output.find("B       .TXT     "), std::string::npos) << output;
  EXPECT_NE(output.find("LIST    .BAS     "), std::string::npos) << output;
  // Long names are cut to eight characters and three for the extension, so Long_File_Name.text
  // shows as LONG_FIL.TEX.
  EXPECT_NE(output.find("LONG_FIL.TEX     "), std::string::npos) << output;
  EXPECT_NE(output.find("SUB         <DIR>"), std::string::npos) << output;
  EXPECT_EQ(output.substr(output.size() - 12), " Bytes free\n");
}

}  // namespace
}  // namespace okb

namespace okb {
namespace {

TEST_F(ProgramFilesTest, ShellIsRefusedUnderNoShell) {
  Put("SH.BAS",
      "10 ON ERROR GOTO 30\r\n20 SHELL \"echo x > MADE\": SYSTEM\r\n30 PRINT ERR: SYSTEM\r\n");
  // Error 5 reaches the program's own handler, so the refusal can be trapped like other errors.
  EXPECT_EQ(Run("--no-shell SH.BAS"), " 5 \n");
  EXPECT_FALSE(fs::exists(folder_ / "MADE"));
}

// CHDIR "A:SUB" moves drive A: alone, so A:X lands in sub while B:Y and the plain Z, on the
// current drive, stay in the top folder.
TEST_F(ProgramFilesTest, DrivesABAndCAreTheCurrentFolderEachWithItsOwnDirectory) {
  fs::create_directories(folder_ / "sub");
  Put("D.BAS",
      "10 CHDIR \"A:SUB\": OPEN \"O\",#1,\"A:X\": CLOSE: OPEN \"O\",#1,\"B:Y\": CLOSE\r\n"
      "20 OPEN \"O\",#1,\"Z\": CLOSE: SYSTEM\r\n");
  EXPECT_EQ(Run("D.BAS"), "");
  EXPECT_TRUE(fs::exists(folder_ / "sub" / "X"));
  EXPECT_TRUE(fs::exists(folder_ / "Y"));
  EXPECT_TRUE(fs::exists(folder_ / "Z"));
}

TEST_F(ProgramFilesTest, FreeSpaceStopsAtTheLargestFigureDosGave) {
  Put("F.BAS", "10 FILES \"*.BAS\": SYSTEM\r\n");
  std::string output = Run("F.BAS");
  size_t end = output.find(" Bytes free");
  ASSERT_NE(end, std::string::npos) << output;
  // The figure is what stands between the last line break before " Bytes free" and that text.
  size_t start = output.rfind('\n', end) + 1;
  uint64_t shown = std::stoull(output.substr(start, end - start));
  struct statvfs info;
  ASSERT_EQ(statvfs(folder_.c_str(), &info), 0);
  uint64_t free = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
  // With 10 GB free the listing shows 2147450880; below that figure it shows the real free space.
  EXPECT_EQ(shown, std::min<uint64_t>(free, 2147450880ull)) << output;
}

}  // namespace
}  // namespace okb
