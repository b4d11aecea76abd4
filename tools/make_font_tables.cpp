// Build step: writes the code page 437 character sets (8x8, 8x14, 8x16) as C++ tables, taking
// each glyph from the first of the given console fonts (PSF 1 or 2, gzip-compressed, with a
// Unicode table) that has the character. A glyph that no font of a height has is scaled from
// the 16-line set.
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "machine/cp437.h"

namespace {

struct ConsoleFont {
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;
  std::map<char32_t, int> glyphOf;
};

bool ReadGzip(const std::string& path, std::vector<uint8_t>& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t buffer[65536];
  int count;
  while ((count = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + count);
  gzclose(file);
  return count == 0;
}

uint32_t Word32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Decodes one UTF-8 character of a PSF 2 Unicode table.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& at) {
  uint8_t lead = b[at++];
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  while (extra-- > 0 && at < b.size()) c = c << 6 | (b[at++] & 0x3F);
  return c;
}

bool LoadFont(const std::string& path, ConsoleFont& font) {
  std::vector<uint8_t> b;
  if (!ReadGzip(path, b) || b.size() < 4) return false;
  size_t count, height, glyphBytes, start, table;
  bool psf2 = b.size() >= 32 && Word32(b, 0) == 0x864AB572;
  if (psf2) {
    start = Word32(b, 8);
    bool hasTable = Word32(b, 12) & 1;
    count = Word32(b, 16);
    glyphBytes = Word32(b, 20);
    height = Word32(b, 24);
    if (Word32(b, 28) != 8 || !hasTable) return false;
  } else if (b[0] == 0x36 && b[1] == 0x04) {
    if (!(b[2] & 2)) return false;
    count = b[2] & 1 ? 512 : 256;
    height = glyphBytes = b[3];
    start = 4;
  } else {
    return false;
  }
  table = start + count * glyphBytes;
  if (table > b.size()) return false;
  font.height = static_cast<int>(height);
  for (size_t g = 0; g < count; ++g) {
    font.glyphs.emplace_back(b.begin() + start + g * glyphBytes,
                             b.begin() + start + g * glyphBytes + height);
  }
  size_t at = table;
  for (size_t g = 0; g < count && at < b.size(); ++g) {
    bool inSequence = false;
    while (at < b.size()) {
      if (psf2) {
        if (b[at] == 0xFF) {
          ++at;
          break;
        }
        if (b[at] == 0xFE) {
          ++at;
          inSequence = true;
          continue;
        }
        char32_t c = NextUtf8(b, at);
        if (!inSequence) font.glyphOf.emplace(c, static_cast<int>(g));
      } else {
        if (at + 1 >= b.size()) {
          at = b.size();
          break;
        }
        uint16_t c = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          inSequence = true;
          continue;
        }
        if (!inSequence) font.glyphOf.emplace(c, static_cast<int>(g));
      }
    }
  }
  return true;
}

// The console fonts draw the pointers of 10h and 11h only under their triangle names.
char32_t Substitute(char32_t c) {
  if (c == 0x25BA) return 0x25B6;
  if (c == 0x25C4) return 0x25C0;
  return c;
}

const std::vector<uint8_t>* FindGlyph(const std::vector<ConsoleFont>& fonts, char32_t c) {
  for (const ConsoleFont& font : fonts) {
    auto found = font.glyphOf.find(c);
    if (found != font.glyphOf.end()) return &font.glyphs[found->second];
  }
  return nullptr;
}

// The glyph of each code, empty where no font has it.
std::vector<std::vector<uint8_t>> CodePageSet(const std::vector<ConsoleFont>& fonts) {
  std::vector<std::vector<uint8_t>> set(256);
  for (int code = 0; code < 256; ++code) {
    // Code 0 and FFh show blank, as 20h does.
    char32_t c = code == 0 || code == 0xFF ? U' ' : okb::Cp437ToUnicode(static_cast<uint8_t>(code));
    const std::vector<uint8_t>* glyph = FindGlyph(fonts, c);
    if (!glyph) glyph = FindGlyph(fonts, Substitute(c));
    if (glyph) set[code] = *glyph;
  }
  return set;
}

// A 16-line glyph made `height` lines high: each line takes every source line that falls in it.
std::vector<uint8_t> Scaled(const std::vector<uint8_t>& glyph, int height) {
  std::vector<uint8_t> rows(height, 0);
  for (int y = 0; y < 16; ++y) rows[y * height / 16] |= glyph[y];
  return rows;
}

void WriteTable(FILE* out, const char* name, int height,
                const std::vector<std::vector<uint8_t>>& set) {
  std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
  for (int code = 0; code < 256; ++code) {
    std::fprintf(out, "    {");
    for (int y = 0; y < height; ++y) std::fprintf(out, "%s0x%02X", y ? ", " : "", set[code][y]);
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n\n");
}

}  // namespace

// make_font_tables OUTPUT FONTS8 FONTS14 FONTS16: each FONTS a comma-separated list of paths.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_font_tables OUTPUT FONTS8 FONTS14 FONTS16\n");
    return 2;
  }
  const int heights[3] = {8, 14, 16};
  std::vector<std::vector<uint8_t>> sets[3];
  for (int i = 0; i < 3; ++i) {
    std::vector<ConsoleFont> fonts;
    std::string list = argv[2 + i];
    size_t from = 0;
    while (from <= list.size()) {
      size_t comma = list.find(',', from);
      std::string path =
          list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      ConsoleFont font;
      if (!LoadFont(path, font) || font.height != heights[i]) {
        std::fprintf(stderr,
                     "make_font_tables: %s is not a %d-line console font with a Unicode table\n",
                     path.c_str(), heights[i]);
        return 1;
      }
      fonts.push_back(std::move(font));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    sets[i] = CodePageSet(fonts);
  }
  for (int code = 0; code < 256; ++code) {
    if (sets[2][code].empty()) {
      std::fprintf(stderr, "make_font_tables: no 16-line font has character %02Xh\n", code);
      return 1;
    }
    for (int i = 0; i < 2; ++i) {
      if (sets[i][code].empty()) sets[i][code] = Scaled(sets[2][code], heights[i]);
    }
  }
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out,
               "// Generated by tools/make_font_tables.cpp from the console fonts; do not edit.\n");
  std::fprintf(out, "#include \"machine/fonts.h\"\n\nnamespace okb {\n\n");
  WriteTable(out, "kFont8x8", 8, sets[0]);
  WriteTable(out, "kFont8x14", 14, sets[1]);
  WriteTable(out, "kFont8x16", 16, sets[2]);
  std::fprintf(out, "}  // namespace okb\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
