// The character fetch: the next significant byte of token text, constants decoded on the way.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/errors.h"
#include "base/interp.h"
#include "program/program_variables.h"
#include "program/tokens.h"

namespace okb {

inline bool IsEndOfStatement(uint8_t c) {
  return c == 0 || c == ':';
}
inline bool IsDigitChar(uint8_t c) {
  return c >= '0' && c <= '9';
}
inline bool IsLetterChar(uint8_t c) {
  return c >= 'A' && c <= 'Z';
}
inline bool IsConstantCode(uint8_t c) {
  return c >= 0x0B && c <= 0x1F && c != constant::kContinueMarker && c != constant::kRereadMarker &&
         c != 0x1B;
}

// Records the constant that starts at `address` and parks the text pointer on the marker, so
// that re-reading returns the code again and the next fetch continues behind the constant.
inline uint8_t DecodeConstant(Interp& in, uint16_t address, uint8_t code) {
  const DataArea& m = in.mem;
  uint16_t length = ConstantValueLength(code);
  uint8_t type = length >= 4 ? static_cast<uint8_t>(length) : 2;
  if (length == 0) {
    m.SetWord(fv::ConstantValue, code - constant::kDigitZero);
  } else if (length == 1) {
    m.SetWord(fv::ConstantValue, m[Offset(address, 1)]);
  }
  // Copies of a size known here: the value is never more than eight bytes, and a call to the
  // general move costs more than the constant's whole decoding.
  const uint8_t* source = m.At(Offset(address, 1));
  uint8_t* value = m.At(fv::ConstantValue);
  if (length == 2) {
    std::memmove(value, source, 2);
  } else if (length == 4) {
    std::memmove(value, source, 4);
  } else if (length == 8) {
    std::memmove(value, source, 8);
  }
  m.SetByte(fv::ConstantCode, code);
  m.SetByte(fv::ConstantType, type);
  m.SetWord(fv::ConstantResumePointer, static_cast<uint16_t>(address + 1 + length));
  // The marker is written with the constant: a program may have POKEd other bytes there, which
  // the fetch would then read as text, and text at the marker could lead it round in a circle
  // through a constant decoded from the marker itself (an expression that never ends).
  m.SetWord(fv::ConstantMarker, constant::kRereadMarker | constant::kContinueMarker << 8);
  in.textPointer = fv::ConstantMarker;
  return code;
}

// Reads from `address` on: blanks, tabs and line feeds are skipped, constants decoded.
inline uint8_t FetchCharFrom(Interp& in, uint16_t address) {
  const DataArea& m = in.mem;
  bool resumed = false;
  for (;;) {
    uint8_t c = m[address];
    // Letters, digits, tokens and most punctuation need no further test.
    if (c > ' ') {
      in.textPointer = address;
      return c;
    }
    if (c == ' ' || c == '\t' || c == '\n') {
      ++address;
      continue;
    }
    if (c >= 0x0B && c <= 0x1F && c != 0x1B) {
      // The two markers mean something only where the decoder parks the text pointer; in
      // program text (a program may POKE them there) they are plain characters, and the
      // resume pointer is followed once, so it can never send the fetch round in a circle.
      if (c == constant::kContinueMarker && address == fv::ConstantMarker + 1 && !resumed) {
        resumed = true;
        address = m.Word(fv::ConstantResumePointer);
        continue;
      }
      if (c == constant::kContinueMarker) {
        in.textPointer = address;
        return c;
      }
      if (c == constant::kRereadMarker) {
        in.textPointer = address;
        return address == fv::ConstantMarker ? m[fv::ConstantCode] : c;
      }
      return DecodeConstant(in, address, c);
    }
    in.textPointer = address;
    return c;
  }
}

// Advances the text pointer and returns the next significant character.
inline uint8_t NextChar(Interp& in) {
  return FetchCharFrom(in, static_cast<uint16_t>(in.textPointer + 1));
}

// Returns the significant character at the text pointer without advancing past it.
inline uint8_t CurrentChar(Interp& in) {
  uint8_t c = in.mem[in.textPointer];
  if (c > ' ') return c;
  return FetchCharFrom(in, in.textPointer);
}

// The character last fetched must be `expected`; returns the character after it.
inline uint8_t ExpectChar(Interp& in, uint8_t expected) {
  if (CurrentChar(in) != expected) RaiseError(in, kSyntaxError);
  return NextChar(in);
}

}  // namespace okb
