/*
 * Exercises the file layer against a scratch folder, checking both the bytes in host files and the
 * fields of the file blocks in the data area. The usual path is Open, SelectFile, character reads
 * or writes, EndIoStatement to return to the console, then CloseFile. Errors arrive as BasicError
 * exceptions, which ErrorOf turns into numbers. Other tests call the name parsing, random record
 * and critical error functions directly.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/startup.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/expr_variables.h"
#include "files/disk_file.h"
#include "files/dos_errors.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_variables.h"
#include "host/posix_dos_services.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

namespace fs = std::filesystem;

// An interpreter with the default file blocks (three user files, 128-byte records) and drive
// C: on a scratch folder. File statements are driven through the file layer's own entry
// points, with name strings placed in the data area by hand.
class FileLayerTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kNameDescriptor = 0x6000;
  static constexpr uint16_t kNameCharacters = 0x6010;

  void SetUp() override {
    char pattern[] = "/tmp/okb-files-XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "b");
    machine_ = std::make_unique<Machine>(std::make_unique<HeadlessFrontEnd>());
    in_ = std::make_unique<Interp>(*machine_, dos_);
    InstallUpwardCalls(*in_);
    const DataArea& m = in_->mem;
    // These fields are set before InitialiseFiles runs at the end. A block is 188 bytes plus a
    // 128-byte record buffer, and the count of 4 includes file 0 beside the three user files.
    m.SetWord(fv::FileBlocksStart, 0x0B20);
    m.SetWord(fv::FileBlockSize, 188 + 128);
    m.SetByte(fv::FileBlockCount, 4);
    m.SetByte(fv::FileBlocksPreallocated, 0xFF);
    m.SetWord(fv::TempStringStackPointer, fv::TempDescriptorStack);
    // Drives count from 0 here, so 2 is C: and 1 is B:. B: sits on a subfolder of C:, which keeps
    // equal names on the two drives apart.
    ASSERT_TRUE(in_->files.dos.MountDrive(2, folder_.string()));
    ASSERT_TRUE(in_->files.dos.MountDrive(1, (folder_ / "b").string()));
    in_->files.dos.SelectDrive(2);
    InitialiseFiles(*in_);
  }
  void TearDown() override {
    in_.reset();
    fs::remove_all(folder_);
  }

  // Builds a string descriptor: a length byte, then the address of the characters. There is one
  // descriptor and one buffer, so the next call overwrites the name, which must stay within 255
  // characters for its length to fit.
  uint16_t Name(const std::string& name) {
    const DataArea& m = in_->mem;
    m.SetByte(kNameDescriptor, static_cast<uint8_t>(name.size()));
    m.SetWord(kNameDescriptor + 1, kNameCharacters);
    std::memcpy(m.At(kNameCharacters), name.data(), name.size());
    return kNameDescriptor;
  }
  void Open(int number, uint8_t mode, const std::string& name, uint16_t recordLength = 0) {
    OpenFile(*in_, static_cast<uint8_t>(number), mode, Name(name), recordLength);
  }
  // The error an action raises, 0 when it raises none.
  template <typename Action>
  int ErrorOf(Action action) {
    try {
      action();
    } catch (const BasicError& error) {
      return error.number;
    }
    return 0;
  }
  void Write(int number, const std::string& text) {
    SelectFile(*in_, static_cast<uint8_t>(number));
    for (char c : text) WriteChar(*in_, static_cast<uint8_t>(c));
    EndIoStatement(*in_);
  }
  std::string ReadToEnd(int number) {
    SelectFile(*in_, static_cast<uint8_t>(number));
    std::string text;
    for (int c = ReadChar(*in_); c >= 0; c = ReadChar(*in_)) text += static_cast<char>(c);
    EndIoStatement(*in_);
    return text;
  }
  std::string Host(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  void PutHost(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test opens it.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  uint16_t Block(int number) { return FileBlockAddress(*in_, number); }
  uint32_t FileLength(int number) {
    return BlockLong(in_->mem, static_cast<uint16_t>(Block(number) + fcb::kFileLength));
  }

  fs::path folder_;
  std::unique_ptr<Machine> machine_;
  PosixDosServices dos_;
  std::unique_ptr<Interp> in_;
};

TEST_F(FileLayerTest, ASequentialFileEndsWithOneEndOfFileByte) {
  Open(1, kModeOutput, "data");
  Write(1, "HELLO\r\n");
  CloseFile(*in_, 1);
  EXPECT_EQ(Host("DATA"), "HELLO\r\n\x1A");
  // Appending removes the old end byte: the 0x1A after HELLO is gone and a single one follows
  // MORE.
  Open(1, kModeAppend, "DATA");
  Write(1, "MORE\r\n");
  CloseFile(*in_, 1);
  EXPECT_EQ(Host("DATA"), "HELLO\r\nMORE\r\n\x1A");
  Open(2, kModeInput, "data");
  EXPECT_EQ(ReadToEnd(2), "HELLO\r\nMORE\r\n");
}

TEST_F(FileLayerTest, AnEmbeddedEndOfFileByteEndsReading) {
  // The literal is split because C and D are hexadecimal digits and would be taken into the \x1A
  // escape.
  PutHost("IN.TXT", std::string("AB\x1A"
                                "CD",
                                5));
  Open(1, kModeInput, "in.txt");
  SelectFile(*in_, 1);
  EXPECT_EQ(ReadChar(*in_), 'A');
  EXPECT_EQ(ReadChar(*in_), 'B');
  EXPECT_TRUE(DiskAtEnd(*in_, Block(1)));
  EXPECT_EQ(ReadChar(*in_), -1);
  EXPECT_EQ(ReadChar(*in_), -1);
}

TEST_F(FileLayerTest, AFullLastBlockReadsOneMoreBlockBeforeTheEnd) {
  PutHost("FULL", std::string(128, 'x'));
  Open(1, kModeInput, "FULL");
  uint16_t block = Block(1);
  EXPECT_EQ(in_->mem.Word(block + fcb::kBlockCount), 1);  // LOC right after OPEN
  EXPECT_EQ(ReadToEnd(1).size(), 128u);
  EXPECT_TRUE(DiskAtEnd(*in_, block));
  // OPEN has already fetched the first block, so the count starts at 1. The 128 bytes fill that
  // block exactly, and the end is found by asking for another, which raises the count to 2 though
  // it brings no data.
  EXPECT_EQ(in_->mem.Word(block + fcb::kBlockCount), 2);
  EXPECT_EQ(FileLength(1), 128u);
}

TEST_F(FileLayerTest, PushedBackCharactersComeFirst) {
  PutHost("P", "XY");
  Open(1, kModeInput, "P");
  SelectFile(*in_, 1);
  EXPECT_EQ(ReadChar(*in_), 'X');
  PushBackChar(*in_, 'Q');
  EXPECT_EQ(ReadChar(*in_), 'Q');
  EXPECT_EQ(ReadChar(*in_), 'Y');
}

TEST_F(FileLayerTest, NamesAreNormalisedToEightThree) {
  PutHost("ABCDEFGH.TEX", "t");
  Open(1, kModeInput, "abcdefghij.text");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in_->mem.At(Block(1) + fcb::kFileName))),
            "ABCDEFGH.TEX");
  PutHost("PROG.BAS", "10 END\r\n");
  Open(0, kModeInput, "prog");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in_->mem.At(Block(0) + fcb::kFileName))),
            "PROG.BAS");
}

TEST_F(FileLayerTest, OpenRefusals) {
  struct Case {
    int number;
    uint8_t mode;
    const char* name;
    uint16_t recordLength;
    int error;
  };
  // Blocks 0 to 3 exist, so 4 is the first bad number. A random record of 200 bytes exceeds the
  // 128-byte buffer of a block.
  const Case cases[] = {
      {4, kModeOutput, "X", 0, kBadFileNumber},
      {1, kModeInput, "MISSING", 0, kFileNotFound},
      {1, kModeInput, "NOSUCH\\X", 0, kPathNotFound},
      {1, kModeOutput, "*.BAS", 0, kBadFileName},
      {1, kModeOutput, "A?", 0, kBadFileName},
      {1, kModeOutput, ":X", 0, kBadFileName},
      {1, kModeOutput, "Z:X", 0, kBadFileName},
      {1, kModeOutput, "FOO:X", 0, kBadFileName},
      {1, kModeOutput, "A\x01", 0, kBadFileName},
      {1, kModeOutput, "", 0, kBadFileName},
      {1, kModeRandom, "R", 200, kIllegalFunctionCall},
      {1, kModeOutput, "COM1:", 0, kDeviceUnavailable},
      {1, kModeInput, "NUL", 0, kBadFileMode},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { Open(c.number, c.mode, c.name, c.recordLength); }), c.error) << c.name;
    // The error skipped the normal end of the statement, so it is run here to keep one case from
    // affecting the next. The mode then shows that the refused OPEN did not claim block 1.
    EndIoStatement(*in_);
    EXPECT_EQ(in_->mem.Byte(Block(1) + fcb::kMode), kModeFree) << c.name;
  }
}

TEST_F(FileLayerTest, AnOutputNameMayBeOpenOnlyOnceAcrossDrives) {
  Open(1, kModeOutput, "B:X");
  // B:X and C:X are different host files, yet the second is refused, because the drive is left out
  // of the comparison. Opening C:X for input at the end is not held to that rule.
  EXPECT_EQ(ErrorOf([&] { Open(2, kModeOutput, "C:X"); }), kFileAlreadyOpen);
  EndIoStatement(*in_);
  EXPECT_EQ(ErrorOf([&] { Open(1, kModeOutput, "Y"); }), kFileAlreadyOpen);
  EndIoStatement(*in_);
  PutHost("X", "c");
  EXPECT_EQ(ErrorOf([&] { Open(2, kModeInput, "C:X"); }), 0);
}

TEST_F(FileLayerTest, SelectingAFileChecksItsMode) {
  Open(1, kModeOutput, "O");
  EXPECT_EQ(ErrorOf([&] { SelectFileNumber(*in_, 1, kModeInput); }), kBadFileMode);
  // File 2 is not open and 9 has no block, yet both give the mode error, while 0 gives the number
  // error.
  EXPECT_EQ(ErrorOf([&] { SelectFileNumber(*in_, 2, kModeOutput); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { SelectFileNumber(*in_, 9, kModeOutput); }), kBadFileMode);
  EXPECT_EQ(ErrorOf([&] { SelectFileNumber(*in_, 0, kModeOutput); }), kBadFileNumber);
  EXPECT_EQ(ErrorOf([&] { SelectFileNumber(*in_, 1, kModeOutput); }), 0);
  EndIoStatement(*in_);
  EXPECT_EQ(in_->mem.Word(fv::CurrentFile), kConsoleFile);
  CloseFile(*in_, 3);  // not open: nothing happens
}

TEST_F(FileLayerTest, RandomRecordsExtendTheFileAndReadZerosPastItsEnd) {
  Open(1, kModeRandom, "R", 32);
  uint16_t block = Block(1);
  std::memset(in_->mem.At(block + fcb::kRecordBuffer), 'Z', 32);
  // Records count from 1, so record 3 of 32 bytes covers bytes 64 to 95 and makes the file 96
  // long. Record 5 starts at 128, beyond that end: reading it zeroes the buffer and reports the
  // end without lengthening the file.
  DiskPutRecord(*in_, block, 3);
  EXPECT_EQ(FileLength(1), 96u);
  DiskGetRecord(*in_, block, 5);
  EXPECT_EQ(in_->mem.Byte(block + fcb::kRecordBuffer), 0);
  EXPECT_TRUE(DiskAtEnd(*in_, block));
  DiskGetRecord(*in_, block, 3);
  EXPECT_EQ(in_->mem.Byte(block + fcb::kRecordBuffer + 31), 'Z');
  EXPECT_FALSE(DiskAtEnd(*in_, block));
  CloseFile(*in_, 1);
  EXPECT_EQ(Host("R").size(), 96u);
}

TEST_F(FileLayerTest, PrintingIntoARecordStopsAtItsLength) {
  Open(1, kModeRandom, "R", 4);
  SelectFile(*in_, 1);
  for (char c : std::string("ABCD")) WriteChar(*in_, static_cast<uint8_t>(c));
  EXPECT_EQ(ErrorOf([&] { WriteChar(*in_, 'E'); }), kFieldOverflow);
}

TEST_F(FileLayerTest, AFullDiskKeepsWhatWasWrittenAndFreesTheBlock) {
  Open(1, kModeOutput, "BIG");
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Lowering just the soft limit lets the process raise it again. The limit covers the whole
  // process, so it is restored before the checks, and ErrorOf keeps a BASIC error from skipping
  // that step.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int error = ErrorOf([&] { Write(1, std::string(300, 'x')); });
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(error, kDiskFull);
  EXPECT_EQ(Host("BIG").size(), 200u);
  EXPECT_EQ(in_->mem.Byte(Block(1) + fcb::kMode), kModeFree);
}

TEST_F(FileLayerTest, KeepFlagsHoldFilesOpen) {
  Open(1, kModeOutput, "K");
  in_->mem.SetByte(fv::FileKeepFlags, 0x80);
  CloseAllFiles(*in_);
  EXPECT_NE(in_->mem.Byte(Block(1) + fcb::kMode), kModeFree);
  in_->mem.SetByte(fv::FileKeepFlags, 0);
  CloseAllFiles(*in_);
  EXPECT_EQ(in_->mem.Byte(Block(1) + fcb::kMode), kModeFree);
}

TEST_F(FileLayerTest, OnDemandBlocksMoveStringSpaceAndGiveTheRoomBack) {
  const DataArea& m = in_->mem;
  // With preallocation off, blocks are taken from DynamicBlockBottom downwards, and string space
  // moves down to make room. The boundaries set by hand form a matching layout, with string space
  // ending just below 0xF800.
  m.SetByte(fv::FileBlocksPreallocated, 0);
  m.SetWord(fv::VariablesStart, 0x2000);
  m.SetWord(fv::ArraysStart, 0x2000);
  m.SetWord(fv::ArraysEnd, 0x2000);
  m.SetWord(fv::StackFloor, 0xF800);
  m.SetWord(fv::DynamicBlockBottom, 0xF800);
  m.SetWord(fv::StringSpaceTop, 0xF7FE);
  // One live temporary string "ABC" at the top of string space.
  m.SetWord(fv::StringSpaceBottom, 0xF7FC);
  std::memcpy(m.At(0xF7FC), "ABC", 3);
  m.SetByte(fv::TempDescriptorStack, 3);
  m.SetWord(fv::TempDescriptorStack + 1, 0xF7FC);
  m.SetWord(fv::TempStringStackPointer, fv::TempDescriptorStack + 3);
  Open(1, kModeOutput, "A");
  Open(2, kModeRandom, "RB", 40);
  uint16_t first = Block(1);
  uint16_t second = Block(2);
  // The output file takes 188 bytes with no record buffer, the random file 188 + 40. Six more
  // bytes lie below both blocks, so string space drops by 194 + 234 = 428 bytes and the string
  // goes from 0xF7FC to 0xF650.
  EXPECT_EQ(first, 0xF800 - 188);
  EXPECT_EQ(second, first - 6 - 188 - 40);
  EXPECT_EQ(m.Word(fv::DynamicBlockBottom), second - 6);
  uint16_t moved = m.Word(fv::TempDescriptorStack + 1);
  EXPECT_EQ(moved, 0xF7FC - 2 * 6 - 2 * 188 - 40);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.At(moved)), 3), "ABC");
  // A FIELD variable into the second block empties when that block goes away.
  m.SetByte(fv::ScratchDescriptor, 5);
  m.SetWord(fv::ScratchDescriptor + 1, static_cast<uint16_t>(second + fcb::kRecordBuffer));
  Write(1, "X");
  CloseFile(*in_, 1);
  // Closing file 1 frees 188 + 6 = 194 bytes and block 2 slides up over them. The descriptor aimed
  // at its record buffer has to move by the same amount.
  EXPECT_EQ(Block(2), second + 194);
  EXPECT_EQ(m.Word(fv::ScratchDescriptor + 1), second + 194 + fcb::kRecordBuffer);
  CloseFile(*in_, 2);
  EXPECT_EQ(m.Byte(fv::ScratchDescriptor), 0);
  // With both blocks gone, the boundaries and the temporary string are back at their starting
  // addresses.
  EXPECT_EQ(m.Word(fv::DynamicBlockBottom), 0xF800);
  EXPECT_EQ(m.Word(fv::StringSpaceBottom), 0xF7FC);
  EXPECT_EQ(m.Word(fv::TempDescriptorStack + 1), 0xF7FC);
  EXPECT_EQ(Host("A"), "X\x1A");
}

TEST_F(FileLayerTest, NormalisedNamesAndPaths) {
  struct Case {
    const char* name;
    bool defaultExtension;
    const char* path;
    const char* shortName;
    bool wildcard;
  };
  // The last component is cut to 8.3 and upper-cased, while the folder part keeps its spelling. A
  // star fills the rest of its field with question marks, so a* becomes A and seven of them. A
  // trailing dot counts as an extension, so "prog." does not get .BAS.
  const Case cases[] = {
      {"abcdefghij.text", false, "C:ABCDEFGH.TEX", "ABCDEFGH.TEX", false},
      {"prog", true, "C:PROG.BAS", "PROG.BAS", false},
      {"prog.", true, "C:PROG", "PROG", false},
      {"b:\\sub/x.y", false, "B:\\sub/X.Y", "X.Y", false},
      {"*.*", false, "C:????????.???", "????????.???", true},
      {"a*.b?", false, "C:A???????.B?", "A???????.B?", true},
      {"..", false, "C:..\\", "", false},
      {"d:", false, "D:", "", false},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    bool wildcard = NormaliseFileName(*in_, reinterpret_cast<const uint8_t*>(name.data()),
                                      static_cast<uint8_t>(name.size()), c.defaultExtension);
    EXPECT_EQ(wildcard, c.wildcard) << c.name;
    EXPECT_STREQ(reinterpret_cast<const char*>(in_->mem.At(fv::DosPathBuffer)), c.path);
    EXPECT_STREQ(reinterpret_cast<const char*>(in_->mem.At(fv::NormalisedName)), c.shortName);
  }
  std::string control = "a\x1F";
  EXPECT_EQ(ErrorOf([&] {
              NormaliseFileName(*in_, reinterpret_cast<const uint8_t*>(control.data()), 2, false);
            }),
            kBadFileName);
}

TEST_F(FileLayerTest, CriticalErrorsMapToBasicErrorsAndSetErdev) {
  // Indexed by critical error code. Code 7, for example, gives kDiskMediaError and sets ErdevValue
  // to 0x0207, with the drive in the high byte and the code in the low one.
  const int expected[13] = {
      kDiskWriteProtected, kDeviceUnavailable, kDiskNotReady,   kDeviceIoError, kDeviceIoError,
      kDeviceIoError,      kDeviceIoError,     kDiskMediaError, kDeviceIoError, kOutOfPaper,
      kDeviceFault,        kDeviceIoError,     kDeviceIoError};
  for (int code = 0; code < 13; ++code) {
    in_->files.dos.criticalError = code;
    in_->files.dos.criticalDrive = 2;
    EXPECT_EQ(ErrorOf([&] { RaiseCriticalError(*in_); }), expected[code]) << code;
    EXPECT_EQ(in_->mem.Word(fv::ErdevValue), 0x0200 | code);
  }
  EXPECT_EQ(in_->mem.Byte(fv::ErdevText), 2);
  EXPECT_EQ(in_->mem.Word(fv::ErdevText + 1), fv::ErdevTextChars);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(in_->mem.At(fv::ErdevTextChars)), 2), "C:");
}

TEST_F(FileLayerTest, FileSpecificationsNameDrivesAndDevices) {
  auto parse = [&](const std::string& text) {
    return ParseFileSpec(*in_, reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<uint8_t>(text.size()));
  };
  EXPECT_EQ(parse("x.bas"), kDiskDevice);
  // 0 stands for a name without a drive, so B: is 2 here, whereas MountDrive numbers it 1.
  EXPECT_EQ(in_->mem.Byte(fv::ParsedDrive), 0);
  EXPECT_EQ(parse("b:x"), kDiskDevice);
  EXPECT_EQ(in_->mem.Byte(fv::ParsedDrive), 2);
  EXPECT_EQ(parse("com1:9600,N,8"), kFirstSerialDevice);
  EXPECT_STREQ(reinterpret_cast<const char*>(in_->mem.At(fv::DeviceOptionText)), "9600,N,8");
  EXPECT_EQ(parse("kybd:"), kKeyboardDevice);
  // Option text has a length limit, which 64 characters exceed. A printer name without its digit
  // is refused with the same error.
  EXPECT_EQ(ErrorOf([&] { parse("LPT1:" + std::string(64, 'x')); }), kBadFileName);
  EXPECT_EQ(ErrorOf([&] { parse("LPT:"); }), kBadFileName);
}

}  // namespace
}  // namespace okb
