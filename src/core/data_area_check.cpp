// Checks of the data area's invariants: boundary words, temporaries, string descriptors,
// control-stack frames and line links.
#include "core/data_area_check.h"

#include <cstdio>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/control_flow.h"
#include "expr/expr_variables.h"
#include "expr/variable_records.h"
#include "number/accumulator.h"
#include "program/line_store.h"

namespace okb {

namespace {

// Walks the interpreter's data area and describes the first broken invariant as text, an empty
// string meaning that all held. CheckDataArea reads the boundary words once into a Regions and
// hands it to every check. The boundaries, control stack and line links come first, then the
// checks that follow string descriptors and judge them against those same boundaries. The
// variable, array and line walks accept a record only if its end lies ahead of its start and
// inside its region, so damaged data cannot make them loop forever.
std::string Hex(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// The regions a string's bytes may lie in.
struct Regions {
  // A region's end is exclusive and is usually the start of the next one; stringsTop differs,
  // being the last byte of string space itself.
  uint16_t fileBlocks, programText, variables, arrays, arraysEnd, stringsBottom, stringsTop;
  uint16_t dynamicBlocks, stackFloor, stackTop;
};

Regions ReadRegions(const DataArea& m) {
  return {m.Word(fv::FileBlocksStart), m.Word(fv::ProgramTextStart),
          m.Word(fv::VariablesStart),  m.Word(fv::ArraysStart),
          m.Word(fv::ArraysEnd),       m.Word(fv::StringSpaceBottom),
          m.Word(fv::StringSpaceTop),  m.Word(fv::DynamicBlockBottom),
          m.Word(fv::StackFloor),      m.Word(fv::StackTop)};
}

// The sums are 32 bits wide so that a range past the top of the area does not wrap: start FFF0h
// with length 20h gives 10010h, not 0010h. A range may end exactly at `end`.
bool Within(uint32_t start, uint32_t length, uint32_t first, uint32_t end) {
  return start >= first && start + length <= end;
}

// Where the string of a descriptor may point: string space, the program text (a literal of
// a line), a file block (a FIELD buffer; blocks made on demand sit between string space and
// the stack) or the fixed variables (a literal of the direct-mode line, a constant string).
bool StringPlaceOk(const Regions& r, uint16_t address, uint8_t length) {
  // An empty string has no bytes to read, so its address may hold anything.
  if (length == 0) return true;
  return Within(address, length, r.stringsBottom, uint32_t{r.stringsTop} + 1) ||
         Within(address, length, r.programText, r.variables) ||
         Within(address, length, r.fileBlocks, r.programText) ||
         Within(address, length, r.dynamicBlocks, r.stackFloor) ||
         Within(address, length, 0, fv::kFixedVariablesEnd);
}

std::string CheckDescriptor(const DataArea& m, const Regions& r, uint16_t descriptor,
                            const char* owner) {
  // A descriptor is three bytes: the length, then the address as a word.
  uint8_t length = m.Byte(descriptor);
  uint16_t address = m.Word(Offset(descriptor, 1));
  if (StringPlaceOk(r, address, length)) return {};
  return std::string("string descriptor of ") + owner + " at " + Hex(descriptor) + " points to " +
         Hex(address) + " (length " + std::to_string(length) +
         ") outside string space, program text, FIELD buffers and constants";
}

std::string CheckBoundaries(Interp& in, const Regions& r) {
  struct Step {
    const char* lower;
    uint32_t low;
    const char* upper;
    uint32_t high;
  };
  // Each row compares two neighbours, and equal values pass because a region may be empty. Empty
  // string space has its bottom one above its top: bottom 8001h and top 8000h compare as 8001h
  // against 8001h, which is why that row adds 1.
  const Step steps[] = {
      {"FileBlocksStart", r.fileBlocks, "ProgramTextStart", r.programText},
      {"ProgramTextStart", r.programText, "VariablesStart", r.variables},
      {"VariablesStart", r.variables, "ArraysStart", r.arrays},
      {"ArraysStart", r.arrays, "ArraysEnd", r.arraysEnd},
      {"ArraysEnd", r.arraysEnd, "StringSpaceBottom", r.stringsBottom},
      {"StringSpaceBottom", r.stringsBottom, "StringSpaceTop + 1", uint32_t{r.stringsTop} + 1},
      {"StringSpaceTop", r.stringsTop, "DynamicBlockBottom", r.dynamicBlocks},
      {"DynamicBlockBottom", r.dynamicBlocks, "StackFloor", r.stackFloor},
      {"StackFloor", r.stackFloor, "the stack pointer", in.stackPointer},
      {"the stack pointer", in.stackPointer, "StackTop", r.stackTop},
  };
  // The lowest region has no row of its own against what lies beneath it, so it is compared with
  // the end of the fixed variables here.
  if (r.fileBlocks < fv::kFixedVariablesEnd) {
    return "boundary words out of order: FileBlocksStart " + Hex(r.fileBlocks) +
           " is inside the fixed variables";
  }
  for (const Step& step : steps) {
    if (step.low > step.high) {
      return std::string("boundary words out of order: ") + step.lower + " " + Hex(step.low) +
             " is above " + step.upper + " " + Hex(step.high);
    }
  }
  return {};
}

std::string CheckTemporaries(const DataArea& m, const Regions& r) {
  uint16_t top = m.Word(fv::TempStringStackPointer);
  uint16_t end = fv::TempDescriptorStack + 3 * fv::kTempDescriptorSlots;
  // The pointer names the next free slot, so it may equal `end` when all slots are taken. With two
  // temporaries it is the base plus 6; the base plus 7 would fall inside a descriptor and fails
  // the remainder test.
  if (top < fv::TempDescriptorStack || top > end || (top - fv::TempDescriptorStack) % 3 != 0) {
    return "temporary string descriptors: TempStringStackPointer " + Hex(top) +
           " is not a slot of the temporary stack " + Hex(fv::TempDescriptorStack) + "-" + Hex(end);
  }
  for (uint16_t slot = fv::TempDescriptorStack; slot < top; slot = Offset(slot, 3)) {
    if (std::string fault = CheckDescriptor(m, r, slot, "a temporary"); !fault.empty()) {
      return fault;
    }
  }
  return {};
}

std::string CheckVariables(const DataArea& m, const Regions& r) {
  uint16_t record = r.variables;
  while (record < r.arrays) {
    uint8_t type = m.Byte(record);
    // The type code is also the size of the value in bytes, and the step to the next record
    // depends on it, so an unknown code has to stop the walk here.
    if (type != kIntegerType && type != kStringType && type != kSingleType && type != kDoubleType) {
      return "variable table: record at " + Hex(record) + " has type " + std::to_string(type);
    }
    uint16_t value = VariableRecordValue(m, record);
    // Kept in 32 bits so that a value near the top of the area cannot wrap and pass the
    // comparison. A string's value at 5004h has the next record at 5007h.
    uint32_t next = uint32_t{value} + type;
    if (value <= record || next > r.arrays) {
      return "variable table: record at " + Hex(record) + " runs past ArraysStart " + Hex(r.arrays);
    }
    if (type == kStringType) {
      if (std::string fault = CheckDescriptor(m, r, value, "a variable"); !fault.empty()) {
        return fault;
      }
    }
    record = static_cast<uint16_t>(next);
  }
  return {};
}

std::string CheckArrays(const DataArea& m, const Regions& r) {
  uint16_t record = r.arrays;
  while (record < r.arraysEnd) {
    uint8_t type = m.Byte(record);
    uint16_t end = ArrayRecordEnd(m, record);
    // An end at or before the record's start would repeat the walk or send it backwards.
    if (end <= record || end > r.arraysEnd) {
      return "array table: record at " + Hex(record) + " runs past ArraysEnd " + Hex(r.arraysEnd);
    }
    if (type == kStringType) {
      // Only whole three-byte descriptors are visited, and the unsigned sum does not wrap at 64
      // KiB.
      for (uint16_t element = ArrayRecordElements(m, record); element + 3u <= end;
           element = Offset(element, 3)) {
        if (std::string fault = CheckDescriptor(m, r, element, "an array element");
            !fault.empty()) {
          return fault;
        }
      }
    }
    record = end;
  }
  return {};
}

std::string CheckFrames(Interp& in, const Regions& r) {
  const DataArea& m = in.mem;
  uint32_t frame = in.stackPointer;
  while (frame + 2 <= r.stackTop) {
    uint16_t word = m.Word(static_cast<uint16_t>(frame));
    // A zero word is the bottom marker only in the last two bytes below StackTop, so at EFFEh for
    // a StackTop of F000h. A zero found lower down gets size 0 and is reported as an unknown
    // frame.
    if (word == 0 && frame + 2 == r.stackTop) return {};
    uint8_t kind = static_cast<uint8_t>(word >> 8);
    uint16_t size = kind == kForFrameMarker     ? kForFrameSize
                    : kind == kGosubFrameMarker ? kGosubFrameSize
                    : kind == kWhileFrameMarker ? kWhileFrameSize
                                                : 0;
    if (size == 0) {
      return "control stack: the word " + Hex(word) + " at " + Hex(frame) +
             " is neither a FOR, GOSUB or WHILE frame nor the bottom marker";
    }
    frame += size;
  }
  // Reached when a frame's size carries the walk over the marker, leaving no whole word below
  // StackTop.
  return "control stack: the frames from " + Hex(in.stackPointer) +
         " do not end in the bottom marker just below StackTop " + Hex(r.stackTop);
}

std::string CheckLineLinks(Interp& in, const Regions& r) {
  const DataArea& m = in.mem;
  uint32_t record = r.programText;
  // Starting at -1 lets the first line have the number 0.
  int32_t previousNumber = -1;
  for (;;) {
    // Tested before the link is read, since even the end link needs two bytes below the variables.
    if (record + 2 > r.variables) {
      return "program text: the line chain runs past VariablesStart " + Hex(r.variables);
    }
    uint16_t link = m.Word(static_cast<uint16_t>(record));
    if (link == 0) break;
    // The link must leave room for the header and at least the closing 0 of the line, which also
    // forces the walk forwards.
    if (link <= record + kLineRecordHeaderSize || link > r.variables) {
      return "program text: the line at " + Hex(record) + " links to " + Hex(link);
    }
    if (m.Byte(Offset(link, -1)) != 0) {
      return "program text: the line at " + Hex(record) + " does not end with 0 before its link " +
             Hex(link);
    }
    uint16_t number = m.Word(Offset(record, 2));
    // Equal numbers fail too. JumpToLine depends on the ascending order when it looks for a higher
    // line number only from the next line on.
    if (number <= previousNumber) {
      return "program text: line " + std::to_string(number) + " at " + Hex(record) +
             " follows line " + std::to_string(previousNumber);
    }
    previousNumber = number;
    record = link;
  }
  if (record + 2 != r.variables) {
    return "program text: the end link at " + Hex(record) + " is not just below VariablesStart " +
           Hex(r.variables);
  }
  return {};
}

}  // namespace

std::string CheckDataArea(Interp& in) {
  const DataArea& m = in.mem;
  Regions r = ReadRegions(m);
  // The boundary check leads because the other walks use those words as their limits. The two
  // loops exist because the checks differ in signature: the frames need the stack pointer from
  // Interp, while the second group works from memory alone.
  for (auto check : {CheckBoundaries, CheckFrames, CheckLineLinks}) {
    if (std::string fault = check(in, r); !fault.empty()) return fault;
  }
  for (auto check : {CheckTemporaries, CheckVariables, CheckArrays}) {
    if (std::string fault = check(m, r); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace okb
