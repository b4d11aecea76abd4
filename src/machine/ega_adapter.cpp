// Planar video memory behind the graphics controller, as machine code that writes the screen
// of the 16-colour modes expects it.
#include "machine/ega_adapter.h"

#include <cstring>

namespace okb {

namespace {

namespace gc {
constexpr int kSetReset = 0;
constexpr int kEnableSetReset = 1;
constexpr int kColourCompare = 2;
constexpr int kDataRotate = 3;
constexpr int kReadMapSelect = 4;
constexpr int kMode = 5;
constexpr int kColourDontCare = 7;
constexpr int kBitMask = 8;
constexpr int kCount = 9;
}  // namespace gc

constexpr int kMapMaskIndex = 2;

uint8_t RotateRight(uint8_t value, int count) {
  count &= 7;
  return static_cast<uint8_t>(value >> count | value << ((8 - count) & 7));
}

}  // namespace

EgaAdapter::EgaAdapter() : planes_(new uint8_t[kPlanes * kPlaneSize]()) {
  ResetRegisters();
}

void EgaAdapter::ResetRegisters() {
  sequencerIndex_ = 0;
  mapMask_ = 0x0F;
  graphicsIndex_ = 0;
  std::memset(graphics_, 0, sizeof graphics_);
  graphics_[gc::kColourDontCare] = 0x0F;
  graphics_[gc::kBitMask] = 0xFF;
}

void EgaAdapter::ClearPlanes() {
  std::memset(planes_.get(), 0, kPlanes * kPlaneSize);
}

uint8_t EgaAdapter::Read(uint16_t offset) {
  for (int p = 0; p < kPlanes; ++p) latches_[p] = plane(p)[offset];
  if (!(graphics_[gc::kMode] & 0x08)) return latches_[graphics_[gc::kReadMapSelect] & 3];
  // Read mode 1: a bit is set where the pixel's colour matches the compare colour in the
  // planes that count.
  uint8_t matches = 0xFF;
  for (int p = 0; p < kPlanes; ++p) {
    if (!(graphics_[gc::kColourDontCare] >> p & 1)) continue;
    uint8_t wanted = graphics_[gc::kColourCompare] >> p & 1 ? 0xFF : 0x00;
    matches &= static_cast<uint8_t>(~(latches_[p] ^ wanted));
  }
  return matches;
}

uint8_t EgaAdapter::ApplyFunction(uint8_t value, uint8_t latch) const {
  switch (graphics_[gc::kDataRotate] >> 3 & 3) {
    case 1:
      return value & latch;
    case 2:
      return value | latch;
    case 3:
      return value ^ latch;
    default:
      return value;
  }
}

void EgaAdapter::Write(uint16_t offset, uint8_t value) {
  int writeMode = graphics_[gc::kMode] & 3;
  uint8_t bitMask = graphics_[gc::kBitMask];
  uint8_t rotated = RotateRight(value, graphics_[gc::kDataRotate]);
  for (int p = 0; p < kPlanes; ++p) {
    if (!(mapMask_ >> p & 1)) continue;
    uint8_t latch = latches_[p];
    uint8_t result;
    switch (writeMode) {
      case 1:
        result = latch;
        break;
      case 2:
        result = ApplyFunction(value >> p & 1 ? 0xFF : 0x00, latch);
        result = static_cast<uint8_t>((result & bitMask) | (latch & ~bitMask));
        break;
      default: {
        uint8_t source = rotated;
        if (graphics_[gc::kEnableSetReset] >> p & 1) {
          source = graphics_[gc::kSetReset] >> p & 1 ? 0xFF : 0x00;
        }
        result = ApplyFunction(source, latch);
        result = static_cast<uint8_t>((result & bitMask) | (latch & ~bitMask));
        break;
      }
    }
    plane(p)[offset] = result;
  }
}

uint8_t EgaAdapter::PortIn(uint16_t port) const {
  switch (port) {
    case kSequencerIndex:
      return sequencerIndex_;
    case kSequencerData:
      return sequencerIndex_ == kMapMaskIndex ? mapMask_ : 0;
    case kGraphicsIndex:
      return graphicsIndex_;
    case kGraphicsData:
      return graphicsIndex_ < gc::kCount ? graphics_[graphicsIndex_] : 0;
    default:
      return 0xFF;
  }
}

void EgaAdapter::PortOut(uint16_t port, uint8_t value) {
  switch (port) {
    case kSequencerIndex:
      sequencerIndex_ = value & 7;
      break;
    case kSequencerData:
      if (sequencerIndex_ == kMapMaskIndex) mapMask_ = value & 0x0F;
      break;
    case kGraphicsIndex:
      graphicsIndex_ = value & 0x0F;
      break;
    case kGraphicsData:
      if (graphicsIndex_ < gc::kCount) graphics_[graphicsIndex_] = value;
      break;
    default:
      break;
  }
}

void AttributeControllerPort::Out(uint16_t port, uint8_t value) {
  if (!valueNext_) {
    index_ = value & 0x3F;
  } else if ((index_ & 0x1F) < 16) {
    write_(index_ & 0x1F, value & 0x3F);
  }
  valueNext_ = !valueNext_;
}

}  // namespace okb
