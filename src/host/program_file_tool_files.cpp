// The host side of okbasic --list and --convert: a private folder the interpreter works in as
// its drive C:, the input file copied in, and the result copied out or turned into a listing.
#include "host/program_file_tool_files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "machine/cp437.h"

namespace okb {

// Helpers for a tool that works on program files in a scratch folder. ToolFolder makes a uniquely
// named folder and removes it with its contents when destroyed; its path stays empty if creation
// fails, so ok() must be checked before use. The read and write functions move whole files as raw
// bytes, while the two text functions convert between the PC's character set and UTF-8, one
// character at a time.
ToolFolder::ToolFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/okbasic-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ToolFolder::~ToolFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (ok()) std::filesystem::remove_all(path_, ignored);
}

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& message) {
  std::error_code error;
  // On Linux a folder can be opened for reading and fails only at the first read, so it is caught
  // here. A path that does not exist passes this test and gets its message from the failed open.
  if (std::filesystem::is_directory(path, error)) {
    message = "is a folder, not a program file";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    message = std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), {});
  if (file.bad()) {
    message = "cannot be read";
    return false;
  }
  return true;
}

bool WriteHostFile(const std::string& path, const std::string& bytes, std::string& message) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes while the stream state can still be tested; the destructor
  // would drop a late failure such as a full disk.
  if (file) file.close();
  if (!file) {
    message = std::strerror(errno);
    return false;
  }
  return true;
}

std::string ListingText(const std::string& asciiProgram, bool utf8) {
  std::string_view program = asciiProgram;
  if (!program.empty() && program.back() == '\x1A') program.remove_suffix(1);
  std::string text;
  for (char c : program) {
    uint8_t code = static_cast<uint8_t>(c);
    if (code == '\r') continue;
    if (utf8 && code != '\n' && code != '\t') {
      AppendUtf8(text, Cp437ToUnicode(code));
    } else {
      text += c;
    }
  }
  return text;
}

bool TextFromUtf8(const std::string& utf8, std::string& text, std::string& message) {
  text.clear();
  int line = 1;
  // A byte-order mark is how some editors start a UTF-8 file; it is no character.
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (size_t i = start; i < utf8.size();) {
    uint8_t lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte gives the sequence length; 0 marks a stray continuation byte. For C3 A9 the
    // length is 2, the mask 1F leaves 3, and 3 << 6 | 29 hex gives U+00E9.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    bool whole = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) {
      uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = c << 6 | (next & 0x3F);
    }
    if (!whole) {
      message = "line " + std::to_string(line) + " is not UTF-8";
      return false;
    }
    int code = length == 1 ? lead : UnicodeToCp437(c);
    if (code < 0) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      message =
          "line " + std::to_string(line) + " has " + name + ", which the PC's character set lacks";
      return false;
    }
    if (lead == '\n') ++line;
    text += static_cast<char>(code);
    i += length;
  }
  return true;
}

}  // namespace okb
