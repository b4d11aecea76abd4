// Writing the visible text screen to a file as UTF-8.
#include "host/screen_dump.h"

#include <fstream>

#include "machine/cp437.h"
#include "machine/machine.h"

namespace okb {
// Reads the screen cell by cell through the machine, with rows and columns counted from 1, and
// builds one UTF-8 line per row.
std::string ScreenText(Machine& machine, int lastRow) {
  std::string text;
  for (int row = 1; row <= lastRow; ++row) {
    std::string line;
    // Length in bytes, not columns, up to the last non-blank glyph, since one glyph can take
    // several bytes. It stays 0 for a blank row.
    size_t kept = 0;
    for (int column = 1; column <= machine.ScreenColumns(); ++column) {
      uint8_t character = 0, attribute = 0;
      machine.MachReadScreenChar(row, column, &character, &attribute);
      AppendUtf8(line, character == 0 ? U' ' : Cp437ToUnicode(character));
      if (character != ' ' && character != 0) kept = line.size();
    }
    line.resize(kept);
    text += line;
    text += '\n';
  }
  return text;
}

bool WriteScreenDump(Machine& machine, const std::string& path) {
  std::string text = ScreenText(machine, machine.ScreenRows());
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace okb
