// The pixel hooks of the graphics modes: pixels of the active page in the interleaved memory at
// B800h or in the four colour planes, the drawing attribute, the PAINT scans and the GET/PUT
// block copies.
#include <algorithm>

#include "machine/machine.h"

namespace okb {

namespace {

// Turns pixel coordinates into bytes of video memory for the mode that video_.mode points to.
// PageScanLine finds a scan line in either memory layout, and PixelAt and SetPixelAt build on the
// same layout rules with a bounds check. The PAINT scans and the block copies go pixel by pixel
// through those two, while FillScanLines and ScrollScanLines also write whole bytes themselves.
// The hooks share pixel_: its drawing attribute, clip rectangle, border and tile must be set
// before a run or a scan uses them.
constexpr uint32_t kInterleavedMemory = Machine::kTextVideoSegment * 16u;
constexpr uint32_t kOddLines = 0x2000;

}  // namespace

// The page counts only in the planar modes. The interleaved modes have a single page, so there the
// page and plane arguments have no effect.
const uint8_t* Machine::PageScanLine(int page, int plane, int y) const {
  const VideoMode& mode = *video_.mode;
  if (mode.kind == VideoMemoryKind::kPlanar) {
    return ega_.plane(plane) + page * mode.pageSize + y * mode.bytesPerRow;
  }
  return memory_.get() + kInterleavedMemory + (y & 1) * kOddLines + (y >> 1) * mode.bytesPerRow;
}

const uint8_t* Machine::ScanLine(int plane, int y) const {
  return PageScanLine(video_.activePage, plane, y);
}

// Shares the address arithmetic with the const overload. The cast only takes off the const that
// the call added, as this object is itself not const.
uint8_t* Machine::ScanLine(int plane, int y) {
  return const_cast<uint8_t*>(static_cast<const Machine*>(this)->ScanLine(plane, y));
}

// A point off the screen reads as 0, which a caller cannot tell from a pixel of attribute 0.
int Machine::PagePixel(int page, int x, int y) const {
  const VideoMode& mode = *video_.mode;
  if (x < 0 || y < 0 || x >= mode.width || y >= mode.height || !mode.graphics()) return 0;
  if (mode.kind == VideoMemoryKind::kPlanar) {
    uint32_t offset = page * mode.pageSize + y * mode.bytesPerRow + (x >> 3);
    int bit = 7 - (x & 7);
    int colour = 0;
    for (int p = 0; p < EgaAdapter::kPlanes; ++p) colour |= (ega_.plane(p)[offset] >> bit & 1) << p;
    return colour;
  }
  int bits = mode.bitsPerPixel;
  // The leftmost pixel sits in the highest bits. At 2 bits a pixel, x = 5 starts at bit 10, so it
  // is in byte 1 with a shift of 8 - 2 - 2 = 4.
  int shift = 8 - bits - (x * bits & 7);
  return PageScanLine(page, 0, y)[x * bits >> 3] >> shift & ((1 << bits) - 1);
}

int Machine::PixelAt(int x, int y) const {
  return PagePixel(video_.activePage, x, y);
}

// Points off the screen are dropped without a word, which lets MachBlockWrite pass blocks that
// hang over an edge. The clip rectangle is not looked at here.
void Machine::SetPixelAt(int x, int y, int attribute) {
  const VideoMode& mode = *video_.mode;
  if (x < 0 || y < 0 || x >= mode.width || y >= mode.height || !mode.graphics()) return;
  if (mode.kind == VideoMemoryKind::kPlanar) {
    uint32_t offset = video_.activePage * mode.pageSize + y * mode.bytesPerRow + (x >> 3);
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
    for (int p = 0; p < EgaAdapter::kPlanes; ++p) {
      uint8_t& byte = ega_.plane(p)[offset];
      // Each plane holds one bit of the attribute. The other seven pixels of the byte must
      // survive, so only this pixel's bit is cleared and set again.
      byte = static_cast<uint8_t>((byte & ~bit) | (attribute >> p & 1 ? bit : 0));
    }
    return;
  }
  int bits = mode.bitsPerPixel;
  int shift = 8 - bits - (x * bits & 7);
  uint8_t mask = static_cast<uint8_t>(((1 << bits) - 1) << shift);
  uint8_t& byte = ScanLine(0, y)[x * bits >> 3];
  byte = static_cast<uint8_t>((byte & ~mask) | ((attribute << shift) & mask));
}

void Machine::MachGraphicsExtent(int* maxX, int* maxY) const {
  *maxX = video_.mode->width - 1;
  *maxY = video_.mode->height - 1;
}

int Machine::MachAspect() const {
  return video_.mode->aspect;
}

bool Machine::MachSetColor(int attribute) {
  if (attribute < 0 || attribute >= video_.mode->attributes) return false;
  pixel_.drawAttribute = static_cast<uint8_t>(attribute);
  return true;
}

int Machine::MachPlaneCount() const {
  return video_.mode->planes;
}

int Machine::MachBitsPerPixel() const {
  return video_.mode->bitsPerPixel;
}

// Draws from the pixel cursor to the right, cut to the screen and not to the clip rectangle. With
// x = -3 and a count of 5 only columns 0 and 1 are drawn. The cursor stays where it was.
void Machine::MachWriteRun(int count) {
  int y = pixel_.y;
  if (y < 0 || y >= video_.mode->height || count <= 0) return;
  int first = std::max(pixel_.x, 0);
  int last = std::min(pixel_.x + count - 1, video_.mode->width - 1);
  if (first <= last) FillScanLines(y, y, first, last, pixel_.drawAttribute);
}

// Fills a rectangle of the active page with one attribute: whole bytes at a time inside, pixel
// by pixel at the ragged ends.
void Machine::FillScanLines(int firstY, int lastY, int firstX, int lastX, int attribute) {
  const VideoMode& mode = *video_.mode;
  firstX = std::max(firstX, 0);
  lastX = std::min(lastX, mode.width - 1);
  firstY = std::max(firstY, 0);
  lastY = std::min(lastY, mode.height - 1);
  if (firstX > lastX || !mode.graphics()) return;
  int pixelsPerByte = 8 / mode.bitsPerPixel;
  // The bytes from firstWhole up to, not including, endWhole are covered completely. At 4 pixels a
  // byte, columns 3 to 12 give 1 and 3: pixel 3 alone, bytes 1 and 2, then pixel 12 alone.
  int firstWhole = (firstX + pixelsPerByte - 1) / pixelsPerByte;
  int endWhole = (lastX + 1) / pixelsPerByte;
  for (int y = firstY; y <= lastY; ++y) {
    // Without a whole byte inside, the end loops below could overrun. At 4 pixels a byte, columns
    // 1 to 2 would make the left loop paint column 3 as well.
    if (firstWhole >= endWhole) {
      for (int x = firstX; x <= lastX; ++x) SetPixelAt(x, y, attribute);
      continue;
    }
    for (int x = firstX; x < firstWhole * pixelsPerByte; ++x) SetPixelAt(x, y, attribute);
    for (int p = 0; p < mode.planes; ++p) {
      uint8_t pattern;
      if (mode.kind == VideoMemoryKind::kPlanar) {
        pattern = attribute >> p & 1 ? 0xFF : 0x00;
      } else {
        // Repeats the attribute across the byte, so 2 at 2 bits a pixel gives AAh. The attribute
        // must fit in the pixel's bits, or it spills into its neighbours.
        pattern = 0;
        for (int i = 0; i < pixelsPerByte; ++i)
          pattern = static_cast<uint8_t>(pattern << mode.bitsPerPixel | attribute);
      }
      std::fill(ScanLine(p, y) + firstWhole, ScanLine(p, y) + endWhole, pattern);
    }
    for (int x = endWhole * pixelsPerByte; x <= lastX; ++x) SetPixelAt(x, y, attribute);
  }
}

// Moves scan lines firstY..lastY by `distance` lines (up when negative); the lines that come
// free keep their old contents for the caller to clear.
void Machine::ScrollScanLines(int firstY, int lastY, int distance) {
  const VideoMode& mode = *video_.mode;
  auto move = [&](int y) {
    for (int p = 0; p < mode.planes; ++p) {
      std::copy_n(ScanLine(p, y), mode.bytesPerRow, ScanLine(p, y + distance));
    }
  };
  // The order keeps a line from being overwritten before it has been copied: top line first when
  // moving up, bottom line first when moving down. The target lines are not checked, so the caller
  // must keep them inside the page.
  if (distance < 0) {
    for (int y = firstY; y <= lastY; ++y) move(y);
  } else {
    for (int y = lastY; y >= firstY; --y) move(y);
  }
}

// The corners may come in either order. A rectangle wholly off the screen leaves the first edge
// beyond the second, an empty clip in which the PAINT scans paint nothing.
void Machine::MachSetClip(int x1, int x2, int y1, int y2) {
  pixel_.clipX1 = std::max(std::min(x1, x2), 0);
  pixel_.clipX2 = std::min(std::max(x1, x2), video_.mode->width - 1);
  pixel_.clipY1 = std::max(std::min(y1, y2), 0);
  pixel_.clipY2 = std::min(std::max(y1, y2), video_.mode->height - 1);
}

bool Machine::MachPaintBorder(int attribute) {
  if (attribute < 0 || attribute >= video_.mode->attributes) return false;
  pixel_.paintBorder = static_cast<uint8_t>(attribute);
  return true;
}

// A null row goes back to the solid drawing attribute. Otherwise the row must hold one byte for
// each plane of the mode.
void Machine::MachPaintSetTile(const uint8_t* tileRow) {
  pixel_.paintWithTile = tileRow != nullptr;
  if (tileRow) std::copy_n(tileRow, video_.mode->planes, pixel_.tile);
}

// The attribute PAINT puts at column x: the drawing attribute, or the tile row's pixel there.
int Machine::PaintColourAt(int x) const {
  if (!pixel_.paintWithTile) return pixel_.drawAttribute;
  const VideoMode& mode = *video_.mode;
  if (mode.kind == VideoMemoryKind::kPlanar) {
    int colour = 0;
    // The tile repeats every 8 columns, with its leftmost pixel in bit 7.
    for (int p = 0; p < mode.planes; ++p) colour |= (pixel_.tile[p] >> (7 - (x & 7)) & 1) << p;
    return colour;
  }
  int bits = mode.bitsPerPixel;
  int shift = 8 - bits - (x * bits & 7);
  return pixel_.tile[0] >> shift & ((1 << bits) - 1);
}

// Paints from x itself up to a border pixel or the clip edge and returns the column after the last
// one painted, or x if there was none.
int Machine::MachPaintScanRight(int x, int y, bool* changed) {
  *changed = false;
  if (y < pixel_.clipY1 || y > pixel_.clipY2 || x < pixel_.clipX1) return x;
  int end = x;
  while (end <= pixel_.clipX2 && !IsBorder(end, y)) {
    int colour = PaintColourAt(end);
    // Only pixels that really differ set *changed, so a run that already holds the colour or the
    // tile reports no change.
    if (PixelAt(end, y) != colour) {
      SetPixelAt(end, y, colour);
      *changed = true;
    }
    ++end;
  }
  return end;
}

// Starts at the column left of x and returns the leftmost column painted, or x if there was none.
// x may be one past the clip edge, where a scan to the right can end.
int Machine::MachPaintScanLeft(int x, int y, bool* changed) {
  *changed = false;
  if (y < pixel_.clipY1 || y > pixel_.clipY2 || x > pixel_.clipX2 + 1) return x;
  int start = x;
  while (start - 1 >= pixel_.clipX1 && !IsBorder(start - 1, y)) {
    --start;
    int colour = PaintColourAt(start);
    if (PixelAt(start, y) != colour) {
      SetPixelAt(start, y, colour);
      *changed = true;
    }
  }
  return start;
}

// Returns lastX + 1 when the border runs all the way through lastX.
int Machine::MachPaintSkipBorder(int x, int y, int lastX) const {
  while (x <= lastX && IsBorder(x, y)) ++x;
  return x;
}

// Each plane's row is rounded up to whole bytes. At 1 bit a pixel and 4 planes, a block 10 wide
// and 3 high takes 3 * 4 * 2 = 24 bytes.
int Machine::MachBlockSize(int width, int height) const {
  if (width <= 0 || height <= 0) return 0;
  const VideoMode& mode = *video_.mode;
  return height * mode.planes * ((width * mode.bitsPerPixel + 7) / 8);
}

void Machine::MachBlockRead(int x, int y, int width, int height, uint8_t* data) const {
  const VideoMode& mode = *video_.mode;
  int bits = mode.bitsPerPixel;
  int rowBytes = (width * bits + 7) / 8;
  for (int row = 0; row < height; ++row) {
    for (int p = 0; p < mode.planes; ++p) {
      uint8_t* out = data + (row * mode.planes + p) * rowBytes;
      // The pixels are ORed in below, so the bytes must start at zero. This also leaves the unused
      // bits at the end of a row zero.
      std::fill(out, out + rowBytes, 0);
      for (int i = 0; i < width; ++i) {
        int value = PixelAt(x + i, y + row);
        if (mode.kind == VideoMemoryKind::kPlanar) value = value >> p & 1;
        int bit = i * bits;
        out[bit >> 3] |= static_cast<uint8_t>(value << (8 - bits - (bit & 7)));
      }
    }
  }
}

void Machine::MachBlockWrite(int x, int y, int width, int height, const uint8_t* data,
                             BlockAction action) {
  const VideoMode& mode = *video_.mode;
  int bits = mode.bitsPerPixel;
  int rowBytes = (width * bits + 7) / 8;
  // The attribute counts are powers of two, so one less is a mask. Without it, inverting would set
  // bits above the attribute: with 4 attributes, 1 must become 2.
  int allBits = mode.attributes - 1;
  for (int row = 0; row < height; ++row) {
    for (int i = 0; i < width; ++i) {
      int bit = i * bits;
      int value = 0;
      for (int p = 0; p < mode.planes; ++p) {
        const uint8_t* in = data + (row * mode.planes + p) * rowBytes;
        int v = in[bit >> 3] >> (8 - bits - (bit & 7)) & ((1 << bits) - 1);
        value |= mode.kind == VideoMemoryKind::kPlanar ? v << p : v;
      }
      int screen = PixelAt(x + i, y + row);
      switch (action) {
        case BlockAction::kPset:
          break;
        case BlockAction::kPreset:
          value = ~value & allBits;
          break;
        case BlockAction::kAnd:
          value &= screen;
          break;
        case BlockAction::kOr:
          value |= screen;
          break;
        case BlockAction::kXor:
          value ^= screen;
          break;
      }
      SetPixelAt(x + i, y + row, value);
    }
  }
}

}  // namespace okb
