// The host side of okbasic --list and --convert: a private folder the interpreter works in as
// its drive C:, the input file copied in, and the result copied out or turned into a listing.
#pragma once

#include <string>

namespace okb {

class ToolFolder {
 public:
  // Creates a fresh folder under $TMPDIR (or /tmp); `ok()` says whether that worked.
  ToolFolder();
  ~ToolFolder();
  ToolFolder(const ToolFolder&) = delete;
  ToolFolder& operator=(const ToolFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Reads the whole host file; false with `message` saying why.
bool ReadHostFile(const std::string& path, std::string& bytes, std::string& message);
// Writes `bytes` as the host file, replacing it; false with `message` saying why.
bool WriteHostFile(const std::string& path, const std::string& bytes, std::string& message);

// An ASCII program file as a listing for a Linux terminal or pipe: lines end in LF alone, the
// end-of-file byte goes, and with `utf8` each character of the PC's set becomes its UTF-8 glyph.
std::string ListingText(const std::string& asciiProgram, bool utf8);

// A text program written in UTF-8 (as copied from a web page) in the PC's character set; false
// with `message` naming the line of a character the set lacks or of bytes that are not UTF-8.
bool TextFromUtf8(const std::string& utf8, std::string& text, std::string& message);

}  // namespace okb
