// The host side of okbasic --list and --convert: a private folder the interpreter works in as
// its drive C:, the input file copied in, and the result copied out or turned into a listing.
#include "host/program_file_tool_files.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "machine/cp437.h"

namespace okb {

ToolFolder::ToolFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/okbasic-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ToolFolder::~ToolFolder() {
  std::error_code ignored;
  if (ok()) std::filesystem::remove_all(path_, ignored);
}

bool ReadHostFile(const std::string& path, std::string& bytes, std::string& message) {
  std::error_code error;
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

}  // namespace okb
