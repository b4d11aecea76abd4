// The accumulator, where every numeric result is kept in the interpreter's formats.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "base/interp.h"
#include "number/number_variables.h"

namespace okb {

static_assert(std::endian::native == std::endian::little,
              "values are read from the data area as little-endian host words");

// Value types; the code is the size of the value in bytes.
inline constexpr uint8_t kIntegerType = 2;
inline constexpr uint8_t kStringType = 3;
inline constexpr uint8_t kSingleType = 4;
inline constexpr uint8_t kDoubleType = 8;

// Floating values as host words holding their stored bytes (byte 0 lowest): a single is
// mantissa bits 0-22, sign bit 23, exponent bits 24-31; a double is mantissa bits 0-54, sign
// bit 55, exponent bits 56-63. Exponent 0 means zero.
using SingleBits = uint32_t;
using DoubleBits = uint64_t;

inline uint8_t AccumulatorType(Interp& in) {
  return in.mem[fv::AccumulatorType];
}
inline void SetAccumulatorType(Interp& in, uint8_t type) {
  in.mem[fv::AccumulatorType] = type;
}

inline int16_t AccumulatorInteger(Interp& in) {
  return static_cast<int16_t>(in.mem.Word(fv::NumericAccumulator));
}
// The setters below take the data area's base once: a store through a byte pointer could
// change `in` as far as the compiler knows, so each `in.mem` would be loaded again.

// Stores an integer and makes the accumulator's type integer.
inline void SetAccumulatorInteger(Interp& in, int16_t value) {
  uint8_t* base = in.mem.base();
  std::memcpy(base + fv::NumericAccumulator, &value, 2);
  base[fv::AccumulatorType] = kIntegerType;
}

// A string value is the address of its StringDescriptor.
inline uint16_t AccumulatorString(Interp& in) {
  return in.mem.Word(fv::NumericAccumulator);
}
inline void SetAccumulatorString(Interp& in, uint16_t descriptor) {
  uint8_t* base = in.mem.base();
  std::memcpy(base + fv::NumericAccumulator, &descriptor, 2);
  base[fv::AccumulatorType] = kStringType;
}

inline SingleBits AccumulatorSingle(Interp& in) {
  SingleBits bits;
  std::memcpy(&bits, in.mem.At(fv::NumericAccumulator), 4);
  return bits;
}
// Stores a single and makes the accumulator's type single.
inline void SetAccumulatorSingle(Interp& in, SingleBits bits) {
  uint8_t* base = in.mem.base();
  std::memcpy(base + fv::NumericAccumulator, &bits, 4);
  base[fv::AccumulatorType] = kSingleType;
}

inline DoubleBits AccumulatorDouble(Interp& in) {
  DoubleBits bits;
  std::memcpy(&bits, in.mem.At(fv::AccumulatorLowExtension), 8);
  return bits;
}
// Stores a double and makes the accumulator's type double.
inline void SetAccumulatorDouble(Interp& in, DoubleBits bits) {
  uint8_t* base = in.mem.base();
  std::memcpy(base + fv::AccumulatorLowExtension, &bits, 8);
  base[fv::AccumulatorType] = kDoubleType;
}

// Address where a value of `type` starts inside the accumulator group.
inline uint16_t AccumulatorValueAddress(uint8_t type) {
  return type == kDoubleType ? fv::AccumulatorLowExtension : fv::NumericAccumulator;
}

// Loads the value stored at `address` (`type` bytes) and sets the type. For a string,
// `address` is that of its StringDescriptor, which becomes the accumulator's value.
inline void LoadAccumulator(Interp& in, uint8_t type, uint16_t address) {
  // Fixed-size copies: every operand and variable read comes through here.
  uint8_t* base = in.mem.base();
  switch (type) {
    case kSingleType:
      std::memmove(base + fv::NumericAccumulator, base + address, 4);
      break;
    case kIntegerType:
      std::memmove(base + fv::NumericAccumulator, base + address, 2);
      break;
    case kStringType:
      std::memcpy(base + fv::NumericAccumulator, &address, 2);
      break;
    default:
      in.mem.Move(AccumulatorValueAddress(type), address, type);
      break;
  }
  base[fv::AccumulatorType] = type;
}
// Copies the accumulator's value bytes to `address`; for a string, the 3 bytes of the
// descriptor the accumulator points at (no string-space bookkeeping).
inline void StoreAccumulator(Interp& in, uint16_t address) {
  uint8_t* to = in.mem.At(address);
  switch (uint8_t type = AccumulatorType(in)) {
    case kIntegerType:
      std::memmove(to, in.mem.At(fv::NumericAccumulator), 2);
      return;
    case kStringType:
      in.mem.Move(address, AccumulatorString(in), 3);
      return;
    case kSingleType:
      std::memmove(to, in.mem.At(fv::NumericAccumulator), 4);
      return;
    default:
      in.mem.Move(address, AccumulatorValueAddress(type), type);
      return;
  }
}

// The conversion of ConvertAccumulator below, for a type other than the accumulator's.
void ConvertAccumulatorType(Interp& in, uint8_t type);
// Converts the accumulator to `type`: to integer as CINT ("Overflow" outside -32768..32767),
// to single as CSNG, to double as CDBL; a string to a number or a number to a string is
// "Type mismatch". Most calls find the type already right and cost no call.
inline void ConvertAccumulator(Interp& in, uint8_t type) {
  if (AccumulatorType(in) != type) ConvertAccumulatorType(in, type);
}

// Sign of the numeric value: -1, 0 or 1. A string is "Type mismatch".
int AccumulatorSign(Interp& in);

// Zero of the given floating (or integer) type.
void ZeroAccumulator(Interp& in, uint8_t type);

inline int PushedBytes(uint8_t type) {
  return type == kDoubleType ? 8 : type == kSingleType ? 4 : 2;
}

// Copies a pushed value's 2, 4 or 8 bytes with fixed-size moves.
inline void MovePushedBytes(uint8_t* to, const uint8_t* from, int bytes) {
  if (bytes == 2) {
    std::memmove(to, from, 2);
  } else if (bytes == 4) {
    std::memmove(to, from, 4);
  } else {
    std::memmove(to, from, 8);
  }
}

// Pushes the value onto the interpreter's stack (integers and strings 1 word, singles 2,
// doubles 4) so that its bytes start at in.stackPointer in their stored order; the pushed
// value's address can be passed to ApplyArithmetic as the left operand.
inline void PushAccumulator(Interp& in) {
  uint8_t type = AccumulatorType(in);
  int bytes = PushedBytes(type);
  uint16_t start = AccumulatorValueAddress(type);
  if (in.stackPointer < bytes) {
    // The stack wraps below 0: word by word, as pushes do.
    for (int i = bytes / 2 - 1; i >= 0; --i) {
      in.Push(in.mem.Word(static_cast<uint16_t>(start + 2 * i)));
    }
    return;
  }
  in.stackPointer = static_cast<uint16_t>(in.stackPointer - bytes);
  MovePushedBytes(in.mem.At(in.stackPointer), in.mem.At(start), bytes);
}
// Pops a value of `type` pushed by PushAccumulator into the accumulator.
inline void PopAccumulator(Interp& in, uint8_t type) {
  int bytes = PushedBytes(type);
  uint16_t start = AccumulatorValueAddress(type);
  if (in.stackPointer > 0x10000 - bytes) {
    for (int i = 0; i < bytes / 2; ++i) {
      in.mem.SetWord(static_cast<uint16_t>(start + 2 * i), in.Pop());
    }
  } else {
    uint8_t* base = in.mem.base();
    MovePushedBytes(base + start, base + in.stackPointer, bytes);
    in.stackPointer = static_cast<uint16_t>(in.stackPointer + bytes);
  }
  SetAccumulatorType(in, type);
}

}  // namespace okb
