// The value form of decoded expressions: made from the accumulator steps once, run on host
// words. The accumulator steps of these expressions write nothing a program could see but the
// accumulator's four value bytes and its type, and every step overwrites what the one before
// wrote there; so the value steps compute the values alone and write the accumulator as the
// last steps leave it. Anything unusual (an error, an overflow, an integer result leaving the
// integer range) is left to the accumulator steps, run from the start: until then the value
// steps have changed nothing.
#include "expr/decoded_values.h"

#include <cstring>

#include "base/fixed_variables.h"
#include "expr/decoded_expression.h"
#include "expr/expr_variables.h"
#include "expr/operators.h"
#include "expr/variable_records.h"
#include "number/accumulator.h"
#include "number/conversions.h"
#include "number/float_core.h"
#include "number/overflow_report.h"
#include "number/single_values.h"

namespace okb {
namespace {

using float_core::SingleResult;

// What the value steps leave in the accumulator: their integer or single result, or a
// comparison's integer result over the single compared with, which the comparison's
// conversion of its right operand wrote there.
enum class Finish : uint8_t { kInteger, kSingle, kSingleComparison };

// Where a subscript of a kValueElement comes from: a constant or a simple variable of the type.
// Each subscript takes 24 bits of `value` above the dimension count (bits 8-31 and 32-55): this,
// then the constant or the variable's value address.
constexpr uint8_t kConstantSubscript = 0;
constexpr int kMostValueDimensions = 2;

bool Is(const DecodedOp& op, DecodedOpCode code) {
  return op.code == static_cast<uint8_t>(code);
}

// Reads the accumulator steps as a stack machine would run them: each load pushes its value,
// each operator takes two.
class ValueStepWriter {
 public:
  // False when a step is not covered.
  bool Translate(const DecodedOp* ops, int count) {
    for (int i = 0; i < count; ++i) {
      const DecodedOp& op = ops[i];
      switch (static_cast<DecodedOpCode>(op.code)) {
        case DecodedOpCode::kPush:
          break;
        case DecodedOpCode::kLoadConstant:
          if (op.type == kIntegerType) {
            int32_t value = static_cast<int16_t>(op.value);
            if (!Load(DecodedOpCode::kValueConstant, kIntegerType, 0,
                      static_cast<uint32_t>(value))) {
              return false;
            }
          } else if (op.type == kSingleType) {
            if (!Load(DecodedOpCode::kValueConstant, kSingleType, 0, op.value)) return false;
          } else {
            return false;
          }
          constant_[depth_ - 1] = count_ - 1;
          break;
        case DecodedOpCode::kLoadVariable:
        case DecodedOpCode::kLeftVariable:
          if (op.type == kIntegerType) {
            if (!Load(DecodedOpCode::kValueInteger, kIntegerType, op.address)) return false;
          } else if (op.type == kSingleType) {
            if (!Load(DecodedOpCode::kValueSingle, kSingleType, op.address)) return false;
          } else {
            return false;
          }
          break;
        case DecodedOpCode::kVariableSubscript:
          if (op.type != kIntegerType && op.type != kSingleType) return false;
          if (op.type == kSingleType) singleSubscript_ = true;
          if (!AddSubscript(op.type, op.address)) return false;
          break;
        case DecodedOpCode::kSubscript:
          // Only an integer constant; its push is taken back.
          if (depth_ == 0 || constant_[depth_ - 1] != count_ - 1 ||
              types_[depth_ - 1] != kIntegerType ||
              !AddSubscript(kConstantSubscript, static_cast<uint16_t>(steps_[count_ - 1].value))) {
            return false;
          }
          --depth_;
          --count_;
          break;
        case DecodedOpCode::kLoadElement:
        case DecodedOpCode::kLeftElement:
        case DecodedOpCode::kTargetElement:
          if (!Element(op)) return false;
          break;
        case DecodedOpCode::kArithmetic:
        case DecodedOpCode::kArithmeticAt:
          if (!Arithmetic(op.type)) return false;
          break;
        case DecodedOpCode::kRelation:
        case DecodedOpCode::kRelationAt:
          // The integer result could meet only other types after it.
          if (i != count - 1 || !Comparison(op.type)) return false;
          break;
        case DecodedOpCode::kNegate:
          if (depth_ == 0) return false;
          if (!Emit(types_[depth_ - 1] == kIntegerType ? DecodedOpCode::kValueNegateInteger
                                                       : DecodedOpCode::kValueNegateSingle)) {
            return false;
          }
          constant_[depth_ - 1] = -1;
          break;
        default:
          return false;
      }
    }
    if (depth_ != 1 || pending_ != 0) return false;
    if (!finishSet_) finish_ = types_[0] == kIntegerType ? Finish::kInteger : Finish::kSingle;
    // A single subscript leaves its upper bytes under an integer result.
    return !(singleSubscript_ && finish_ == Finish::kInteger);
  }

  const DecodedOp* steps() const { return steps_; }
  int count() const { return count_; }
  Finish finish() const { return finish_; }

 private:
  bool Emit(DecodedOpCode code, uint8_t type = 0, uint16_t address = 0, uint64_t value = 0) {
    if (count_ == kMaxDecodedOps) return false;
    steps_[count_++] = {static_cast<uint8_t>(code), type, address, value};
    return true;
  }

  bool Load(DecodedOpCode code, uint8_t type, uint16_t address, uint64_t value = 0) {
    if (!Emit(code, type, address, value)) return false;
    types_[depth_] = type;
    constant_[depth_] = -1;
    ++depth_;
    return true;
  }

  bool AddSubscript(uint8_t source, uint16_t value) {
    if (pending_ == kMaxDecodedOps) return false;
    subscripts_[pending_++] = uint32_t{source} | uint32_t{value} << 8;
    return true;
  }

  bool Element(const DecodedOp& op) {
    int dimensions = static_cast<int>(op.value);
    if (dimensions > kMostValueDimensions || dimensions > pending_) return false;
    pending_ -= dimensions;
    uint64_t sources = static_cast<uint64_t>(dimensions);
    for (int i = 0; i < dimensions; ++i) {
      sources |= uint64_t{subscripts_[pending_ + i]} << (8 + 24 * i);
    }
    if (Is(op, DecodedOpCode::kTargetElement)) {
      return Emit(DecodedOpCode::kValueTarget, op.type, op.address, sources);
    }
    if (op.type != kIntegerType && op.type != kSingleType) return false;
    return Load(DecodedOpCode::kValueElement, op.type, op.address, sources);
  }

  // The two operands on top brought to one type: only an integer constant on the right of a
  // single, which the accumulator steps convert exactly as this does.
  bool OneType() {
    if (depth_ < 2) return false;
    uint8_t& right = types_[depth_ - 1];
    uint8_t left = types_[depth_ - 2];
    if (left == right) return true;
    if (left != kSingleType || constant_[depth_ - 1] < 0) return false;
    DecodedOp& constant = steps_[constant_[depth_ - 1]];
    constant.type = kSingleType;
    constant.value = float_core::SingleFromInteger(static_cast<int32_t>(constant.value));
    right = kSingleType;
    return true;
  }

  bool Arithmetic(uint8_t operatorIndex) {
    if (!OneType()) return false;
    static constexpr DecodedOpCode kIntegerSteps[3] = {DecodedOpCode::kValueAddIntegers,
                                                       DecodedOpCode::kValueSubtractIntegers,
                                                       DecodedOpCode::kValueMultiplyIntegers};
    static constexpr DecodedOpCode kSingleSteps[4] = {
        DecodedOpCode::kValueAddSingles, DecodedOpCode::kValueSubtractSingles,
        DecodedOpCode::kValueMultiplySingles, DecodedOpCode::kValueDivideSingles};
    bool integers = types_[depth_ - 1] == kIntegerType;
    // An integer quotient is a single.
    if (operatorIndex > 3 || (integers && operatorIndex == 3)) return false;
    if (!Emit(integers ? kIntegerSteps[operatorIndex] : kSingleSteps[operatorIndex])) return false;
    --depth_;
    constant_[depth_ - 1] = -1;
    return true;
  }

  bool Comparison(uint8_t mask) {
    if (!OneType()) return false;
    bool integers = types_[depth_ - 1] == kIntegerType;
    if (!Emit(integers ? DecodedOpCode::kValueCompareIntegers : DecodedOpCode::kValueCompareSingles,
              mask)) {
      return false;
    }
    --depth_;
    types_[depth_ - 1] = kIntegerType;
    constant_[depth_ - 1] = -1;
    finish_ = integers ? Finish::kInteger : Finish::kSingleComparison;
    finishSet_ = true;
    return true;
  }

  DecodedOp steps_[kMaxDecodedOps];
  int count_ = 0;
  // The types of the values on the stack, and the step of each that is a constant (or -1).
  uint8_t types_[kMaxDecodedOps];
  int constant_[kMaxDecodedOps];
  int depth_ = 0;
  // Subscripts read and not yet taken by their element.
  uint32_t subscripts_[kMaxDecodedOps];
  int pending_ = 0;
  bool singleSubscript_ = false;
  Finish finish_ = Finish::kSingle;
  bool finishSet_ = false;
};

// A subscript as the subscript reader takes it, less the option base (1 or 0): false where
// the reader would raise an error or the element look-up would find it below the base.
[[gnu::always_inline]] inline bool Subscript(const uint8_t* base, uint32_t source, int optionBase,
                                             int32_t* subscript) {
  auto at = static_cast<uint16_t>(source >> 8);
  int32_t value;
  switch (static_cast<uint8_t>(source)) {
    case kIntegerType: {
      int16_t integer;
      std::memcpy(&integer, base + at, 2);
      value = integer;
      break;
    }
    case kSingleType: {
      SingleBits single;
      std::memcpy(&single, base + at, 4);
      uint32_t exponent = single >> 24;
      if (exponent - 129 <= 13 && !(single & float_core::kSingleSignBit)) {
        // From 1 up to 16384 by shifts, rounded on the highest bit dropped, as CINT rounds.
        uint32_t fraction =
            (single & float_core::kSingleMantissaMask) | float_core::kSingleHiddenBit;
        value = static_cast<int32_t>(((fraction >> (151 - exponent)) + 1) >> 1);
      } else {
        int16_t integer;
        if (!RoundSingleToInteger(single, &integer)) return false;
        value = integer;
      }
      break;
    }
    default:
      value = static_cast<int16_t>(at);
      break;
  }
  // Negative is "Illegal function call"; a 0 under OPTION BASE 1 is out of range.
  *subscript = value - optionBase;
  return *subscript >= 0;
}

// The address of the element `op` names, as SelectArrayElement finds it; false where the
// subscripts or SelectArrayElement would raise an error. The record gives the sizes last
// subscript first, and the first subscript runs fastest through the elements.
[[gnu::always_inline]] inline bool ElementAddress(const DataArea& m, const DecodedOp& op,
                                                  uint16_t* address) {
  uint16_t dimensionCount = ArrayRecordDimensions(m, op.address);
  auto dimensions = static_cast<uint8_t>(op.value);
  if (m.Byte(dimensionCount) != dimensions) return false;
  int optionBase = m[fv::OptionBase] != 0;
  int32_t first;
  if (!Subscript(m.base(), static_cast<uint32_t>(op.value >> 8) & 0xFFFFFF, optionBase, &first)) {
    return false;
  }
  if (dimensions == 1) {
    if (static_cast<uint32_t>(first) >= m.Word(Offset(dimensionCount, 1))) return false;
    *address = static_cast<uint16_t>(dimensionCount + 3 + static_cast<uint32_t>(first) * op.type);
    return true;
  }
  int32_t second;
  if (!Subscript(m.base(), static_cast<uint32_t>(op.value >> 32) & 0xFFFFFF, optionBase, &second)) {
    return false;
  }
  uint16_t secondSize = m.Word(Offset(dimensionCount, 1));
  uint16_t firstSize = m.Word(Offset(dimensionCount, 3));
  if (static_cast<uint32_t>(first) >= firstSize || static_cast<uint32_t>(second) >= secondSize) {
    return false;
  }
  uint32_t index = static_cast<uint32_t>(second) * firstSize + static_cast<uint32_t>(first);
  *address = static_cast<uint16_t>(dimensionCount + 5 + index * op.type);
  return true;
}

// An integer result the integer routines keep as an integer.
bool FitsInteger(int32_t value) {
  return value == static_cast<int16_t>(value);
}

}  // namespace

bool AddValueSteps(DecodedOpList& list, int from) {
  ValueStepWriter writer;
  int covered = list.count - from;
  if (!writer.Translate(list.ops + from, covered)) return false;
  int added = 1 + writer.count();
  if (list.count + added > kMaxDecodedOps) return false;
  std::memmove(list.ops + from + added, list.ops + from,
               sizeof(DecodedOp) * static_cast<size_t>(covered));
  list.ops[from] = {static_cast<uint8_t>(DecodedOpCode::kValueSteps),
                    static_cast<uint8_t>(writer.finish()), static_cast<uint16_t>(writer.count()),
                    static_cast<uint64_t>(covered)};
  std::memcpy(list.ops + from + 1, writer.steps(),
              sizeof(DecodedOp) * static_cast<size_t>(writer.count()));
  list.count += added;
  return true;
}

bool RunValueSteps(Interp& in, const DecodedOp* header, uint16_t* element) {
  const DataArea& m = in.mem;
  const uint8_t* base = m.base();
  uint32_t stack[kMaxDecodedOps];
  uint32_t* top = stack - 1;
  // The right operand of the last comparison.
  uint32_t compared = 0;
  const DecodedOp* end = header + 1 + header->address;
  for (const DecodedOp* op = header + 1; op != end; ++op) {
    switch (static_cast<DecodedOpCode>(op->code)) {
      case DecodedOpCode::kValueConstant:
        *++top = static_cast<uint32_t>(op->value);
        break;
      case DecodedOpCode::kValueInteger: {
        int16_t value;
        std::memcpy(&value, base + op->address, 2);
        *++top = static_cast<uint32_t>(int32_t{value});
        break;
      }
      case DecodedOpCode::kValueSingle:
        std::memcpy(++top, base + op->address, 4);
        break;
      case DecodedOpCode::kValueElement: {
        uint16_t address;
        if (!ElementAddress(m, *op, &address)) return false;
        if (op->type == kSingleType) {
          std::memcpy(++top, base + address, 4);
        } else {
          int16_t value;
          std::memcpy(&value, base + address, 2);
          *++top = static_cast<uint32_t>(int32_t{value});
        }
        break;
      }
      case DecodedOpCode::kValueTarget:
        if (!ElementAddress(m, *op, element)) return false;
        break;
      case DecodedOpCode::kValueAddIntegers: {
        int32_t value = static_cast<int32_t>(top[-1]) + static_cast<int32_t>(top[0]);
        if (!FitsInteger(value)) return false;
        *--top = static_cast<uint32_t>(value);
        break;
      }
      case DecodedOpCode::kValueSubtractIntegers: {
        // The integer routine takes x - (-32768) as a sum with 32768, a single.
        int32_t right = static_cast<int32_t>(top[0]);
        int32_t value = static_cast<int32_t>(top[-1]) - right;
        if (!FitsInteger(value) || right == -32768) return false;
        *--top = static_cast<uint32_t>(value);
        break;
      }
      case DecodedOpCode::kValueMultiplyIntegers: {
        int32_t value = static_cast<int32_t>(top[-1]) * static_cast<int32_t>(top[0]);
        if (!FitsInteger(value)) return false;
        *--top = static_cast<uint32_t>(value);
        break;
      }
      case DecodedOpCode::kValueAddSingles: {
        SingleResult result = float_core::SingleSumValue(top[-1], top[0]);
        if (result.overflow) return false;
        *--top = result.bits;
        break;
      }
      case DecodedOpCode::kValueSubtractSingles: {
        SingleResult result =
            float_core::SingleSumValue(top[-1], top[0] ^ float_core::kSingleSignBit);
        if (result.overflow) return false;
        *--top = result.bits;
        break;
      }
      case DecodedOpCode::kValueMultiplySingles: {
        SingleResult result = float_core::SingleProductValue(top[-1], top[0]);
        if (result.overflow) return false;
        *--top = result.bits;
        break;
      }
      case DecodedOpCode::kValueDivideSingles: {
        if (float_core::SingleExponent(top[0]) == 0) return false;
        SingleResult result = float_core::SingleQuotientValue(top[-1], top[0]);
        if (result.overflow) return false;
        *--top = result.bits;
        break;
      }
      case DecodedOpCode::kValueCompareIntegers: {
        int32_t left = static_cast<int32_t>(top[-1]), right = static_cast<int32_t>(top[0]);
        *--top = static_cast<uint32_t>(RelationResult(op->type, (left > right) - (left < right)));
        break;
      }
      case DecodedOpCode::kValueCompareSingles: {
        compared = top[0];
        int sign = float_core::SignOfSingleDifference(top[-1], compared);
        *--top = static_cast<uint32_t>(RelationResult(op->type, sign));
        break;
      }
      case DecodedOpCode::kValueNegateInteger:
        // -(-32768) is the single 32768.
        if (static_cast<int32_t>(*top) == -32768) return false;
        *top = static_cast<uint32_t>(-static_cast<int32_t>(*top));
        break;
      case DecodedOpCode::kValueNegateSingle:
        if (float_core::SingleExponent(*top) != 0) *top ^= float_core::kSingleSignBit;
        break;
      default:
        return false;
    }
  }
  SetOverflowNoticeState(in, 0);
  switch (static_cast<Finish>(header->type)) {
    case Finish::kInteger:
      SetAccumulatorInteger(in, static_cast<int16_t>(*top));
      break;
    case Finish::kSingle:
      SetAccumulatorSingle(in, *top);
      break;
    case Finish::kSingleComparison:
      SetAccumulatorSingle(in, compared);
      SetAccumulatorInteger(in, static_cast<int16_t>(*top));
      break;
  }
  return true;
}

}  // namespace okb
