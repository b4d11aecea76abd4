/*
 * Checks the DOS file, directory, clock, environment and execute calls of PosixDosServices against
 * real host folders, and the name helpers on plain strings. Each fixture test starts with a fresh
 * service and a new scratch tree, prepares host files directly, then acts through DOS paths.
 * Results are judged from the returned DOS code and often from the host tree as well, so that a
 * refused call is also shown to have changed nothing. Drives have to be mounted before one is
 * selected, and names without a drive letter then go to C:.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/dos_names.h"
#include "host/posix_dos_services.h"

namespace okb {
namespace {

namespace fs = std::filesystem;

// A scratch folder mounted as C:, with B: mounted beside it.
class DosServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/okb-dos-XXXXXX";
    base_ = mkdtemp(pattern);
    fs::create_directories(base_ / "c");
    fs::create_directories(base_ / "b");
    fs::create_directories(base_ / "outside");
    // This folder is a sibling of both drive roots, so a single ".." too many from either drive
    // would reach it.
    Touch(base_ / "outside" / "SECRET.TXT", "secret");
    // Drives count from 0 for A: here, so 2 is C: and 1 is B:.
    ASSERT_TRUE(dos_.MountDrive(2, (base_ / "c").string()));
    ASSERT_TRUE(dos_.MountDrive(1, (base_ / "b").string()));
    dos_.SelectDrive(2);
  }
  // remove_all deletes symbolic links without following them, so links to /etc or other folders
  // made by a test leave their targets alone.
  void TearDown() override { fs::remove_all(base_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next call looks at it. The parent folder must exist already.
  static void Touch(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Reads through the service, not the host, and returns at most 256 bytes. Any failure to open
  // gives "<missing>", whatever the DOS code was.
  std::string ReadAll(const std::string& dosPath) {
    int handle = 0;
    if (dos_.Open(dosPath, DosAccess::kRead, &handle) != kDosOk) return "<missing>";
    uint8_t bytes[256];
    uint32_t got = 0;
    dos_.Read(handle, bytes, sizeof bytes, &got);
    dos_.Close(handle);
    return std::string(reinterpret_cast<char*>(bytes), got);
  }

  fs::path base_;
  PosixDosServices dos_;
};

TEST(DosNamesTest, ShortNamesTruncateEachFieldAndUpperCase) {
  EXPECT_EQ(DosShortName("abcdefghij.text"), "ABCDEFGH.TEX");
  EXPECT_EQ(DosShortName("prog.bas"), "PROG.BAS");
  EXPECT_EQ(DosShortName("data"), "DATA");
  EXPECT_EQ(DosShortName("x."), "X");
  // The name ends at the first dot and the extension at the second, so "archive.tar.gz" keeps
  // "tar" and drops "gz".
  EXPECT_EQ(DosShortName("archive.tar.gz"), "ARCHIVE.TAR");
  EXPECT_TRUE(FitsDosName("Prog.Bas"));
  // "program1" has exactly eight characters and would fit; the five-letter extension is what
  // fails.
  EXPECT_FALSE(FitsDosName("program1.basic"));
  EXPECT_TRUE(HiddenFromDos(".bashrc"));
  EXPECT_TRUE(HiddenFromDos("two words"));
}

TEST(DosNamesTest, PatternsMatchFieldByField) {
  EXPECT_TRUE(MatchesDosPattern("PROG.BAS", "????????.???"));
  EXPECT_TRUE(MatchesDosPattern("DATA", "????????.???"));
  EXPECT_TRUE(MatchesDosPattern("A.BAK", "????????.BAK"));
  EXPECT_FALSE(MatchesDosPattern("A.BAS", "????????.BAK"));
  EXPECT_TRUE(MatchesDosPattern("AB", "A?"));
  // A pattern without an extension matches only names without one.
  EXPECT_FALSE(MatchesDosPattern("AB.X", "A?"));
  EXPECT_TRUE(MatchesDosPattern("..", "????????.???"));
}

TEST_F(DosServicesTest, NamesMatchHostFilesInAnyCase) {
  Touch(base_ / "c" / "prog.bas", "lower");
  Touch(base_ / "c" / "Other.Txt", "mixed");
  EXPECT_EQ(ReadAll("C:PROG.BAS"), "lower");
  EXPECT_EQ(ReadAll("OTHER.TXT"), "mixed");
  EXPECT_EQ(ReadAll("c:\\other.txt"), "mixed");
}

TEST_F(DosServicesTest, LongHostNamesAreReachableByTheirUnambiguousShortForm) {
  Touch(base_ / "c" / "abcdefghij.text", "long");
  Touch(base_ / "c" / "twinnames1.dat", "one");
  Touch(base_ / "c" / "twinnames2.dat", "two");
  EXPECT_EQ(ReadAll("ABCDEFGH.TEX"), "long");
  // Both long names shorten to TWINNAME.DAT, so neither is reachable that way.
  EXPECT_EQ(ReadAll("TWINNAME.DAT"), "<missing>");
}

// The optional last argument carries the full host name. Both files shorten to CONSOLE_.BAS, so
// only that name can tell them apart; it is matched in any case, and one with a folder part finds
// nothing.
TEST_F(DosServicesTest, FullHostNamesReachFilesWhoseShortFormsCollide) {
  Touch(base_ / "c" / "console_print.bas", "print");
  Touch(base_ / "c" / "console_print_using.bas", "using");
  int handle = 0;
  ASSERT_EQ(dos_.Open("CONSOLE_.BAS", DosAccess::kRead, &handle, "Console_Print_Using.bas"),
            kDosOk);
  uint8_t bytes[16];
  uint32_t got = 0;
  dos_.Read(handle, bytes, sizeof bytes, &got);
  dos_.Close(handle);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), got), "using");
  EXPECT_EQ(dos_.Open("CONSOLE_.BAS", DosAccess::kRead, &handle), kDosFileNotFound);
  EXPECT_EQ(dos_.Open("CONSOLE_.BAS", DosAccess::kRead, &handle, "../console_print.bas"),
            kDosFileNotFound);
}

TEST_F(DosServicesTest, NewFilesGetUpperCaseNames) {
  int handle = 0;
  ASSERT_EQ(dos_.Create("C:new.dat", &handle), kDosOk);
  dos_.Close(handle);
  EXPECT_TRUE(fs::exists(base_ / "c" / "NEW.DAT"));
}

TEST_F(DosServicesTest, TheDriveRootHasNoParent) {
  int handle = 0;
  EXPECT_EQ(dos_.Open("..\\outside\\SECRET.TXT", DosAccess::kRead, &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.Open("\\..\\..\\outside\\SECRET.TXT", DosAccess::kRead, &handle),
            kDosPathNotFound);
  EXPECT_EQ(dos_.Open("../../../../../../tmp", DosAccess::kRead, &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory(".."), kDosPathNotFound);
  EXPECT_EQ(dos_.Create("..\\ESCAPE.TXT", &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.MakeDirectory("..\\..\\NEWDIR"), kDosPathNotFound);
  Touch(base_ / "c" / "A.TXT", "a");
  // A.TXT does exist in the root, so if ".." at the root merely stayed there, as on a host file
  // system, this call would delete it.
  EXPECT_EQ(dos_.Delete("..\\A.TXT"), kDosPathNotFound);
  EXPECT_TRUE(fs::exists(base_ / "c" / "A.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "ESCAPE.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "NEWDIR"));
  // Inside the drive ".." still climbs.
  ASSERT_EQ(dos_.MakeDirectory("SUB"), kDosOk);
  ASSERT_EQ(dos_.ChangeDirectory("SUB"), kDosOk);
  EXPECT_EQ(ReadAll("..\\A.TXT"), "a");
  EXPECT_EQ(dos_.ChangeDirectory(".."), kDosOk);
  // The starting text tells an empty answer, which means the root, from no answer at all. Drive 0
  // means the selected drive here.
  std::string current = "unchanged";
  dos_.GetCurrentDirectory(0, &current);
  EXPECT_EQ(current, "");
}

// Links are followed while they stay inside the drive; one whose target lies outside is
// refused by every statement, however it is reached.
TEST_F(DosServicesTest, LinksLeadingOutOfTheDriveAreRefused) {
  fs::create_directories(base_ / "c" / "inner");
  Touch(base_ / "c" / "inner" / "IN.TXT", "in");
  fs::create_directory_symlink(base_ / "outside", base_ / "c" / "out");
  fs::create_directory_symlink("/etc", base_ / "c" / "etc");
  fs::create_symlink(base_ / "outside" / "SECRET.TXT", base_ / "c" / "secret.txt");
  fs::create_directory_symlink("inner", base_ / "c" / "near");
  fs::create_symlink(base_ / "c" / "inner" / "IN.TXT", base_ / "c" / "abs.txt");
  // The target does not exist yet, so a plain host create would follow the link and make NEW.TXT
  // outside the drive.
  fs::create_symlink("../outside/NEW.TXT", base_ / "c" / "dangling.txt");
  int handle = 0;
  EXPECT_EQ(dos_.Open("OUT\\SECRET.TXT", DosAccess::kRead, &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.Open("ETC\\PASSWD", DosAccess::kRead, &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.Open("SECRET.TXT", DosAccess::kRead, &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.Create("OUT\\WROTE.TXT", &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.Create("DANGLING.TXT", &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.CreateReplacement("SECRET.TXT", &handle), kDosPathNotFound);
  EXPECT_EQ(dos_.MakeDirectory("OUT\\NEWDIR"), kDosPathNotFound);
  EXPECT_EQ(dos_.ChangeDirectory("OUT"), kDosPathNotFound);
  DosSearch search;
  DosFindResult found;
  EXPECT_EQ(dos_.FindFirst("OUT\\*.*", kDosDirectoryAttribute, &search, &found), kDosPathNotFound);
  EXPECT_FALSE(fs::exists(base_ / "outside" / "WROTE.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "outside" / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(base_ / "outside" / "NEWDIR"));
  EXPECT_EQ(Contents(base_ / "outside" / "SECRET.TXT"), "secret");
  // Inside the drive, relative and absolute links work as the folders they name.
  EXPECT_EQ(ReadAll("NEAR\\IN.TXT"), "in");
  EXPECT_EQ(ReadAll("ABS.TXT"), "in");
  // Replacing through a link must rewrite the file it names. Renaming the new file over ABS.TXT
  // itself would turn the link into a plain file and leave IN.TXT with its old text.
  ASSERT_EQ(dos_.CreateReplacement("ABS.TXT", &handle), kDosOk);
  uint32_t done = 0;
  dos_.Write(handle, reinterpret_cast<const uint8_t*>("new"), 3, &done);
  ASSERT_EQ(dos_.Close(handle), kDosOk);
  EXPECT_EQ(Contents(base_ / "c" / "inner" / "IN.TXT"), "new");
  EXPECT_TRUE(fs::is_symlink(base_ / "c" / "abs.txt"));
}

TEST_F(DosServicesTest, AbsoluteHostPathsAreNotReachable) {
  int handle = 0;
  std::string secret = (base_ / "outside" / "SECRET.TXT").string();
  EXPECT_NE(dos_.Open(secret, DosAccess::kRead, &handle), kDosOk);
  EXPECT_NE(dos_.Open("/etc/passwd", DosAccess::kRead, &handle), kDosOk);
  EXPECT_EQ(dos_.Open("D:X", DosAccess::kRead, &handle), kDosPathNotFound);
}

TEST_F(DosServicesTest, EachDriveKeepsItsCurrentDirectory) {
  ASSERT_EQ(dos_.MakeDirectory("SUB"), kDosOk);
  ASSERT_EQ(dos_.MakeDirectory("B:\\OTHER"), kDosOk);
  ASSERT_EQ(dos_.ChangeDirectory("sub"), kDosOk);
  ASSERT_EQ(dos_.ChangeDirectory("B:/other"), kDosOk);
  int handle = 0;
  ASSERT_EQ(dos_.Create("IN.TXT", &handle), kDosOk);
  dos_.Close(handle);
  ASSERT_EQ(dos_.Create("B:IN.TXT", &handle), kDosOk);
  dos_.Close(handle);
  EXPECT_TRUE(fs::exists(base_ / "c" / "SUB" / "IN.TXT"));
  EXPECT_TRUE(fs::exists(base_ / "b" / "OTHER" / "IN.TXT"));
  std::string current;
  // This call counts from 1 for A:, as 0 is taken by the selected drive, so 2 is B: here although
  // MountDrive calls C: 2.
  dos_.GetCurrentDirectory(2, &current);
  EXPECT_EQ(current, "OTHER");
  // SUB is still the current directory of C: and holds IN.TXT.
  EXPECT_EQ(dos_.RemoveDirectory("\\SUB"), kDosAccessDenied);
}

TEST_F(DosServicesTest, SearchesListShortNamesSortedWithFolderDots) {
  Touch(base_ / "c" / "b.txt", "");
  Touch(base_ / "c" / "A.BAS", "");
  fs::create_directories(base_ / "c" / "dir" / "inner");
  Touch(base_ / "c" / "dir" / "f.bak", "");
  DosSearch search;
  DosFindResult result;
  std::string names;
  // The directory attribute adds folders to the files found, and the search object carries the
  // position from one call to the next.
  for (int e = dos_.FindFirst("C:\\DIR\\????????.???", kDosDirectoryAttribute, &search, &result);
       e == kDosOk; e = dos_.FindNext(&search, &result))
    names += result.name + (result.attribute == kDosDirectoryAttribute ? "/ " : " ");
  EXPECT_EQ(names, "./ ../ F.BAK INNER/ ");
  names.clear();
  // With attribute 0 the folder DIR is left out, though its name fits the pattern.
  for (int e = dos_.FindFirst("????????.???", 0, &search, &result); e == kDosOk;
       e = dos_.FindNext(&search, &result))
    names += result.name + " ";
  EXPECT_EQ(names, "A.BAS B.TXT ");
  EXPECT_EQ(dos_.FindFirst("*.XYZ", 0, &search, &result), kDosNoMoreFiles);
}

TEST_F(DosServicesTest, RenameRefusesOtherDrivesAndExistingNames) {
  Touch(base_ / "c" / "A", "a");
  Touch(base_ / "c" / "B", "b");
  EXPECT_EQ(dos_.Rename("A", "B:A"), kDosNotSameDevice);
  EXPECT_EQ(dos_.Rename("A", "B"), kDosAccessDenied);
  EXPECT_EQ(dos_.Rename("A", "C"), kDosOk);
  EXPECT_EQ(ReadAll("C"), "a");
}

TEST_F(DosServicesTest, AReplacementTakesEffectOnlyWhenCompletelyWritten) {
  Touch(base_ / "c" / "PROG.BAS", "old");
  int handle = 0;
  ASSERT_EQ(dos_.CreateReplacement("PROG.BAS", &handle), kDosOk);
  uint32_t done = 0;
  dos_.Write(handle, reinterpret_cast<const uint8_t*>("new"), 3, &done);
  // Until Close the new bytes are not visible under the real name, so a save that breaks off
  // leaves the old program.
  EXPECT_EQ(Contents(base_ / "c" / "PROG.BAS"), "old");
  dos_.Close(handle);
  EXPECT_EQ(Contents(base_ / "c" / "PROG.BAS"), "new");
  // Exactly one entry remains, so no temporary file is left beside the program.
  EXPECT_EQ(std::distance(fs::directory_iterator(base_ / "c"), fs::directory_iterator()), 1);
}

TEST_F(DosServicesTest, AWritePastAFileSizeLimitIsShortAndKeepsTheOldFile) {
  Touch(base_ / "c" / "PROG.BAS", "old");
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int handle = 0;
  ASSERT_EQ(dos_.CreateReplacement("PROG.BAS", &handle), kDosOk);
  std::string big(300, 'x');
  uint32_t done = 0;
  // A short write is not an error code: 300 bytes are asked for, 100 fit, and the caller learns it
  // only from the count. Close then has to discard the incomplete replacement.
  EXPECT_EQ(dos_.Write(handle, reinterpret_cast<const uint8_t*>(big.data()), 300, &done), kDosOk);
  // The limit holds for the whole process, so it is lifted before anything else is written.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(done, 100u);
  dos_.Close(handle);
  EXPECT_EQ(Contents(base_ / "c" / "PROG.BAS"), "old");
}

TEST_F(DosServicesTest, ReadOnlyFilesRefuseWriting) {
  Touch(base_ / "c" / "RO.TXT", "x");
  fs::permissions(base_ / "c" / "RO.TXT", fs::perms::owner_read);
  int handle = 0;
  // Root ignores permission bits, so the refusals can be checked only as another user.
  if (geteuid() != 0) {
    EXPECT_EQ(dos_.Open("RO.TXT", DosAccess::kReadWrite, &handle), kDosAccessDenied);
  }
  EXPECT_EQ(dos_.Open("RO.TXT", DosAccess::kRead, &handle), kDosOk);
  dos_.Close(handle);
  if (geteuid() != 0) {
    // The host would allow a rename over a read-only file, since that needs rights on the folder
    // alone, so the service has to refuse by the file's own permissions.
    EXPECT_EQ(dos_.CreateReplacement("RO.TXT", &handle), kDosAccessDenied);
  }
}

TEST_F(DosServicesTest, ClockSettingsMoveAnOffsetNotTheHostClock) {
  ASSERT_EQ(dos_.SetDate({1985, 1, 2}), kDosOk);
  DosDate date = dos_.GetDate();
  EXPECT_EQ(date.year, 1985);
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 2);
  EXPECT_EQ(dos_.SetDate({1985, 2, 30}), kDosInvalidData);
  // DOS dates begin in 1980.
  EXPECT_EQ(dos_.SetDate({1979, 1, 1}), kDosInvalidData);
  ASSERT_EQ(dos_.SetTime({9, 0, 0, 0}), kDosOk);
  DosTime time = dos_.GetTime();
  EXPECT_EQ(time.hour, 9);
  // Allows for the clock passing into the next minute between the two calls.
  EXPECT_LE(time.minute, 1);
  // A second service still shows the host's date, so the offset belongs to the object.
  PosixDosServices fresh;
  EXPECT_NE(fresh.GetDate().year, 1985);
}

TEST_F(DosServicesTest, TheEnvironmentHasComspecAndAFixedSize) {
  char first[] = "PATH=/bin";
  char second[] = "HOME=/root";
  char* host[] = {first, second, nullptr};
  dos_.LoadHostEnvironment(host);
  std::vector<uint8_t>& block = dos_.environment();
  std::string text(block.begin(), block.end());
  EXPECT_EQ(text.rfind("COMSPEC=", 0), 0u);
  // The length is given because the text holds zero bytes: 9 + 1 + 10 + 2 = 22. Each entry ends
  // with one zero and a second zero closes the list.
  EXPECT_NE(text.find(std::string("PATH=/bin\0HOME=/root\0\0", 22)), std::string::npos);
  // The block fills whole 16-byte paragraphs, the unit of DOS memory.
  EXPECT_EQ(block.size() % 16, 0u);
}

TEST_F(DosServicesTest, ExecuteRunsTheCommandThroughTheShell) {
  ASSERT_EQ(dos_.Execute("/bin/sh", "/C exit 0"), kDosOk);
  // The path lies in the scratch folder, where nothing of that name was made, so a shell that
  // cannot be started must be reported as a missing file.
  EXPECT_EQ(dos_.Execute((base_ / "missing-shell").string(), "/C true"), kDosFileNotFound);
}

}  // namespace
}  // namespace okb
