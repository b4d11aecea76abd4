// PNG output through libpng.
#include "host/png_image.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace okb {

// Writes the frame row by row as packed RGB bytes; a libpng error jumps back to the setjmp, which
// then returns nonzero and leads to the cleanup with the result still false.
bool WritePng(const Frame& frame, const std::string& path) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(frame.width * 3u);
  bool written = false;
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        uint32_t pixel = frame.pixels[y * frame.width + x];
        // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x123456 gives 0x12, 0x34,
        // 0x56.
        row[x * 3] = static_cast<png_byte>(pixel >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(pixel);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // The close comes first so that it happens after a failure too.
  return std::fclose(file) == 0 && written;
}

}  // namespace okb
