// The quick forms of decoded LET and IF: the shapes most loop statements have (a single
// variable's sum, difference or product, a single variable compared, an element of one
// subscript stored or compared with a constant), run straight from their entry's fields.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "base/decoded_statements.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/array_elements.h"
#include "expr/decoded_expression.h"
#include "expr/decoded_values.h"
#include "expr/expr_variables.h"
#include "expr/operators.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_values.h"

namespace okb {

// Each run leaves what the general run of its statement's ops leaves: the accumulator's bytes
// and type, the notice state, the stored value and the text pointer. Anything else (too little
// stack, an overflow, a subscript the look-up refuses) makes it change nothing and say so; the
// general run then takes the statement from the start and raises or reports as ever.

// DecodedOpsHaveRoom for the entry's ops, by the bound made when it was decoded.
[[gnu::always_inline]] inline bool DecodedEntryHasRoom(const Interp& in,
                                                       const DecodedStatement& entry) {
  return in.stackPointer >= entry.stackLimit;
}

// The single the entry's right operand holds.
[[gnu::always_inline]] inline SingleBits QuickRightSingle(const uint8_t* base,
                                                          const DecodedStatement& entry) {
  if (entry.right == 0) return entry.constant;
  return SingleAt(base, entry.right);
}

// kSingleArithmetic; false when the general LET must run.
[[gnu::always_inline]] inline bool RunQuickSingleArithmetic(Interp& in,
                                                            const DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return false;
  uint8_t* base = in.mem.base();
  SingleBits left = SingleAt(base, entry.left);
  SingleBits right = QuickRightSingle(base, entry);
  float_core::SingleResult result;
  if (entry.operation == 2) {
    result = float_core::SingleProductValue(left, right);
  } else {
    // A difference is the sum with the right operand's sign bit turned, as SubtractSingles has it.
    result = float_core::SingleSumValue(left, right ^ (uint32_t{entry.operation} << 23));
  }
  if (result.overflow) [[unlikely]]
    return false;
  SetOverflowNoticeState(in, 0);
  std::memcpy(base + fv::NumericAccumulator, &result.bits, 4);
  base[fv::AccumulatorType] = kSingleType;
  std::memcpy(base + entry.target, &result.bits, 4);
  in.textPointer = entry.end;
  return true;
}

// The value of a copy or element store (the entry's constant, or the variable at `right`) put
// at `destination` and in the accumulator, where the general LET leaves it too.
[[gnu::always_inline]] inline void StoreQuickValue(Interp& in, const DecodedStatement& entry,
                                                   uint16_t destination) {
  uint8_t* base = in.mem.base();
  SetOverflowNoticeState(in, 0);
  const uint8_t* value =
      entry.right == 0 ? reinterpret_cast<const uint8_t*>(&entry.constant) : base + entry.right;
  if (entry.type == kSingleType) {
    std::memmove(base + fv::NumericAccumulator, value, 4);
    std::memmove(base + destination, value, 4);
  } else {
    std::memmove(base + fv::NumericAccumulator, value, 2);
    std::memmove(base + destination, value, 2);
  }
  base[fv::AccumulatorType] = entry.type;
  in.textPointer = entry.end;
}

// kCopy; false when the general LET must run.
[[gnu::always_inline]] inline bool RunQuickCopy(Interp& in, const DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return false;
  StoreQuickValue(in, entry, entry.target);
  return true;
}

// kValueLet; false when the general LET must run (which runs the value steps again, to the
// same refusal, and then the accumulator steps).
[[gnu::always_inline]] inline bool RunQuickValueLet(Interp& in, const DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return false;
  uint16_t element;
  if (!RunValueSteps(in, in.exec.decoded.ops.data() + entry.firstOp, &element)) return false;
  uint8_t* base = in.mem.base();
  if (entry.type == kSingleType) {
    std::memmove(base + entry.target, base + fv::NumericAccumulator, 4);
  } else {
    std::memmove(base + entry.target, base + fv::NumericAccumulator, 2);
  }
  in.textPointer = entry.end;
  return true;
}

// kProductSum, the same way.
[[gnu::always_inline]] inline bool RunQuickProductSum(Interp& in, const DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry) ||
      !RunProductSum(in, in.exec.decoded.ops.data() + entry.firstOp)) {
    return false;
  }
  uint8_t* base = in.mem.base();
  std::memmove(base + entry.target, base + fv::NumericAccumulator, 4);
  in.textPointer = entry.end;
  return true;
}

// A comparison's integer result over the single compared with (its two upper bytes stay), as
// the comparison of singles leaves the accumulator.
[[gnu::always_inline]] inline void SetQuickComparison(uint8_t* base, SingleBits compared,
                                                      int16_t result) {
  uint32_t bytes = (compared & 0xFFFF0000u) | static_cast<uint16_t>(result);
  std::memcpy(base + fv::NumericAccumulator, &bytes, 4);
  base[fv::AccumulatorType] = kIntegerType;
}

// The condition of kSingleRelation: 1 holds, 0 fails, -1 when the general IF must run.
[[gnu::always_inline]] inline int RunQuickSingleRelation(Interp& in,
                                                         const DecodedStatement& entry) {
  if (!DecodedEntryHasRoom(in, entry)) return -1;
  uint8_t* base = in.mem.base();
  int64_t leftKey = float_core::SingleOrderKey(SingleAt(base, entry.left));
  SingleBits right = entry.constant;
  int64_t rightKey = entry.constantKey;
  if (entry.right != 0) {
    right = SingleAt(base, entry.right);
    rightKey = float_core::SingleOrderKey(right);
  }
  int16_t result = RelationResult(entry.operation, (leftKey > rightKey) - (leftKey < rightKey));
  SetOverflowNoticeState(in, 0);
  SetQuickComparison(base, right, result);
  return result != 0;
}

// The address of the entry's element, as DirectElementAddress finds it (debug builds check
// that it does).
[[gnu::always_inline]] inline bool QuickElement(Interp& in, const DecodedStatement& entry,
                                                uint16_t* address) {
  const DataArea& m = in.mem;
  int32_t subscript;
  bool found = ConvertedSubscript(m.base(), entry.subscriptSource, entry.subscriptAt,
                                  m[fv::OptionBase] != 0, &subscript) &&
               static_cast<uint32_t>(subscript) < entry.elementCount;
  if (found) {
    *address =
        static_cast<uint16_t>(entry.elements + static_cast<uint32_t>(subscript) * entry.type);
  }
#ifndef NDEBUG
  uint16_t direct;
  assert(DirectElementAddress(m, entry.left, entry.subscriptSource, entry.subscriptAt,
                              m[fv::OptionBase] != 0, entry.type, &direct) == found &&
         (!found || direct == *address));
#endif
  return found;
}

// kElementStore; false when the general LET must run.
[[gnu::always_inline]] inline bool RunQuickElementStore(Interp& in, const DecodedStatement& entry) {
  uint16_t element;
  if (!DecodedEntryHasRoom(in, entry) || !QuickElement(in, entry, &element)) {
    return false;
  }
  StoreQuickValue(in, entry, element);
  return true;
}

// The condition of kElementRelation: 1 holds, 0 fails, -1 when the general IF must run.
[[gnu::always_inline]] inline int RunQuickElementRelation(Interp& in,
                                                          const DecodedStatement& entry) {
  uint16_t element;
  if (!DecodedEntryHasRoom(in, entry) || !QuickElement(in, entry, &element)) {
    return -1;
  }
  uint8_t* base = in.mem.base();
  SetOverflowNoticeState(in, 0);
  if (entry.type == kIntegerType) {
    int32_t value = IntegerAt(base, element);
    auto constant = static_cast<int32_t>(entry.constant);
    int16_t result = RelationResult(entry.operation, (value > constant) - (value < constant));
    SetAccumulatorInteger(in, result);
    return result != 0;
  }
  int64_t key = float_core::SingleOrderKey(SingleAt(base, element));
  int16_t result =
      RelationResult(entry.operation, (key > entry.constantKey) - (key < entry.constantKey));
  SetQuickComparison(base, entry.constant, result);
  return result != 0;
}

// Chooses the quick form of a decoded LET or IF from its ops, when it has one, and fills in
// its fields; the entry's kind, target and type are the general form's.
void ChooseQuickForm(DecodedStatement& entry, const DecodedOp* ops, const DataArea& m);

}  // namespace okb
