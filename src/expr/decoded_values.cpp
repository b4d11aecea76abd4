// The value form of decoded expressions: made from the accumulator steps once, run on host
// words. The accumulator steps of these expressions write nothing a program could see but the
// accumulator's four value bytes and its type (and the zero of INT or FIX, its low extension),
// and every step overwrites what the one before wrote there; so the value steps compute the values
// alone and write the accumulator as the last steps leave it. Anything unusual (an error, an
// overflow, an integer result leaving the integer range) is left to the accumulator steps, run from
// the start: until then the value steps have changed nothing. Having no effects, they may also read
// their operands in another order than the accumulator steps.
#include "expr/decoded_values.h"

#include <cstring>

#include "base/fixed_variables.h"
#include "expr/array_elements.h"
#include "expr/decoded_expression.h"
#include "expr/decoded_strings.h"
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
// conversion of its right operand wrote there, or an integer result over the last single that
// MOD or \ rounded (its conversion left the single's upper bytes there).
enum class Finish : uint8_t { kInteger, kSingle, kSingleComparison, kIntegerOverSingle };

// The operation of a step that makes two values one, in its `type`: the operation in bits 0-2,
// a comparison's relation mask in bits 3-5, and whether a fetched operand is the left one.
constexpr uint8_t kAdd = 0;
constexpr uint8_t kSubtract = 1;
constexpr uint8_t kMultiply = 2;
constexpr uint8_t kDivide = 3;
constexpr uint8_t kCompare = 4;
constexpr uint8_t kModulo = 5;
constexpr uint8_t kIntegerQuotient = 6;
constexpr uint8_t kFetchedLeft = 0x40;

// Where a subscript comes from: a constant or a simple variable of the type. A kValueSubscript
// step converts each into the next subscript register, once for every element of the expression
// that has that subscript; a kValueElement names its subscripts' registers in bytes 1 and 2 of
// `value`, above the dimension count.
constexpr uint8_t kConstantSubscript = 0;
constexpr int kMostValueDimensions = 2;
constexpr int kSubscriptRegisters = 8;
// Or, for an element of one subscript that no other element has, this flag on the dimension
// count and the subscript's source (as a register's) in bytes 1-3: the element converts it.
constexpr uint64_t kDirectSubscript = 0x80;

bool Is(const DecodedOp& op, DecodedOpCode code) {
  return op.code == static_cast<uint8_t>(code);
}

// The step that makes the value on top one with the value `load` would fetch.
DecodedOpCode FetchingStep(const DecodedOp& load) {
  bool integers = load.type == kIntegerType;
  if (Is(load, DecodedOpCode::kValueConstant)) {
    return integers ? DecodedOpCode::kValueIntegersWithConstant
                    : DecodedOpCode::kValueSinglesWithConstant;
  }
  if (Is(load, DecodedOpCode::kValueElement)) {
    return integers ? DecodedOpCode::kValueIntegersWithElement
                    : DecodedOpCode::kValueSinglesWithElement;
  }
  return integers ? DecodedOpCode::kValueIntegersWithVariable
                  : DecodedOpCode::kValueSinglesWithVariable;
}

// Reads the accumulator steps as a stack machine would run them: each load pushes its value,
// each operator takes two. An operator whose right operand, or else its left one, is a load
// fetches it itself.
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
            if (!Load(DecodedOpCode::kValueConstant, kSingleType, 0,
                      static_cast<uint32_t>(op.value))) {
              return false;
            }
          } else {
            return false;
          }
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
        case DecodedOpCode::kSubscript: {
          // Only an integer constant; its load is taken back.
          if (depth_ == 0 || types_[depth_ - 1] != kIntegerType) return false;
          int load = producer_[depth_ - 1];
          if (load != count_ - 1 || !Is(steps_[load], DecodedOpCode::kValueConstant) ||
              !AddSubscript(kConstantSubscript, static_cast<uint16_t>(steps_[load].value))) {
            return false;
          }
          --depth_;
          --count_;
          break;
        }
        case DecodedOpCode::kLoadElement:
        case DecodedOpCode::kLeftElement:
        case DecodedOpCode::kTargetElement:
          if (!Element(op)) return false;
          break;
        case DecodedOpCode::kArithmetic:
        case DecodedOpCode::kArithmeticAt:
          // The integer quotient is a single.
          if (op.type > kDivide || !OneType() ||
              (types_[depth_ - 1] == kIntegerType && op.type == kDivide) ||
              !Combine(op.type, types_[depth_ - 1])) {
            return false;
          }
          break;
        case DecodedOpCode::kRelation:
        case DecodedOpCode::kRelationAt:
          // The integer result could meet only other types after it.
          if (i != count - 1 || !OneType()) return false;
          finish_ =
              types_[depth_ - 1] == kIntegerType ? Finish::kInteger : Finish::kSingleComparison;
          finishSet_ = true;
          if (!Combine(static_cast<uint8_t>(kCompare | op.type << 3), kIntegerType)) return false;
          break;
        case DecodedOpCode::kFunction:
          if (depth_ == 0 || !Function(op.value)) return false;
          break;
        case DecodedOpCode::kStringFunction:
          // LEN of a simple string variable: the length byte of its descriptor, which the
          // function reads without an effect (a variable's descriptor is no temporary). No
          // operation fetches it as it would fetch a variable's value.
          if (i + 3 >= count || ops[i + 1].code != static_cast<uint8_t>(StringOpCode::kLen) ||
              ops[i + 2].code != static_cast<uint8_t>(StringOpCode::kExpression) ||
              ops[i + 2].address != 1 ||
              ops[i + 3].code != static_cast<uint8_t>(StringOpCode::kVariable) ||
              !Load(DecodedOpCode::kValueStringLength, kIntegerType, ops[i + 3].address)) {
            return false;
          }
          producer_[depth_ - 1] = -1;
          i += 3;
          break;
        case DecodedOpCode::kToInteger:
          // An operand of MOD or \: a single is rounded, an integer stays as it is.
          if (depth_ == 0) return false;
          if (types_[depth_ - 1] == kSingleType) {
            if (!Emit(DecodedOpCode::kValueRoundSingle)) return false;
            types_[depth_ - 1] = kIntegerType;
            producer_[depth_ - 1] = -1;
            rounded_ = true;
          }
          break;
        case DecodedOpCode::kLogical:
          if ((op.type != kModPrecedence && op.type != kIntegerDividePrecedence) || depth_ < 2 ||
              types_[depth_ - 1] != kIntegerType || types_[depth_ - 2] != kIntegerType ||
              !Combine(op.type == kModPrecedence ? kModulo : kIntegerQuotient, kIntegerType)) {
            return false;
          }
          break;
        case DecodedOpCode::kNegate:
          if (depth_ == 0) return false;
          if (!Emit(types_[depth_ - 1] == kIntegerType ? DecodedOpCode::kValueNegateInteger
                                                       : DecodedOpCode::kValueNegateSingle)) {
            return false;
          }
          producer_[depth_ - 1] = -1;
          break;
        default:
          return false;
      }
    }
    if (depth_ != 1 || pending_ != 0) return false;
    DirectSubscripts();
    if (!finishSet_) finish_ = types_[0] == kIntegerType ? Finish::kInteger : Finish::kSingle;
    // A single subscript leaves its upper bytes under an integer result.
    if (singleSubscript_ && finish_ == Finish::kInteger) return false;
    if (rounded_) {
      if (finish_ != Finish::kInteger) return false;
      finish_ = Finish::kIntegerOverSingle;
    }
    return true;
  }

  // The steps: the subscripts' conversions first, then the rest.
  int count() const { return registerCount_ + count_; }
  void CopySteps(DecodedOp* to) const {
    for (int i = 0; i < registerCount_; ++i) {
      uint32_t source = registers_[i];
      DecodedOpCode code =
          static_cast<uint8_t>(source) == kIntegerType  ? DecodedOpCode::kValueSubscriptInteger
          : static_cast<uint8_t>(source) == kSingleType ? DecodedOpCode::kValueSubscriptSingle
                                                        : DecodedOpCode::kValueSubscriptConstant;
      to[i] = {static_cast<uint8_t>(code), 0, static_cast<uint16_t>(source >> 8), 0};
    }
    std::memcpy(to + registerCount_, steps_, sizeof(DecodedOp) * static_cast<size_t>(count_));
  }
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
    producer_[depth_] = count_ - 1;
    ++depth_;
    return true;
  }

  static bool IsElementStep(const DecodedOp& step) {
    return Is(step, DecodedOpCode::kValueElement) || Is(step, DecodedOpCode::kValueTarget) ||
           Is(step, DecodedOpCode::kValueIntegersWithElement) ||
           Is(step, DecodedOpCode::kValueSinglesWithElement);
  }

  // The registers each used by one element of one subscript go: that element converts its
  // subscript itself. The others are numbered again in order.
  void DirectSubscripts() {
    int uses[kSubscriptRegisters] = {};
    bool alone[kSubscriptRegisters] = {};
    for (int i = 0; i < count_; ++i) {
      const DecodedOp& step = steps_[i];
      if (!IsElementStep(step)) continue;
      int dimensions = static_cast<uint8_t>(step.value);
      for (int d = 0; d < dimensions; ++d) {
        int index = static_cast<uint8_t>(step.value >> (8 + 8 * d));
        ++uses[index];
        alone[index] = dimensions == 1;
      }
    }
    uint32_t sources[kSubscriptRegisters];
    std::memcpy(sources, registers_, sizeof sources);
    int renumbered[kSubscriptRegisters];
    int kept = 0;
    for (int r = 0; r < registerCount_; ++r) {
      if (uses[r] == 1 && alone[r]) {
        renumbered[r] = -1;
      } else {
        renumbered[r] = kept;
        registers_[kept++] = sources[r];
      }
    }
    registerCount_ = kept;
    for (int i = 0; i < count_; ++i) {
      DecodedOp& step = steps_[i];
      if (!IsElementStep(step)) continue;
      int dimensions = static_cast<uint8_t>(step.value);
      uint64_t value = static_cast<uint64_t>(dimensions);
      for (int d = 0; d < dimensions; ++d) {
        int index = static_cast<uint8_t>(step.value >> (8 + 8 * d));
        if (renumbered[index] < 0) {
          value |= kDirectSubscript | uint64_t{sources[index]} << 8;
        } else {
          value |= static_cast<uint64_t>(renumbered[index]) << (8 + 8 * d);
        }
      }
      step.value = value;
    }
  }

  // A subscript from `source`, converted into the register that has it or a new one.
  bool AddSubscript(uint8_t source, uint16_t value) {
    if (pending_ == kMaxDecodedOps) return false;
    uint32_t key = uint32_t{source} | uint32_t{value} << 8;
    int index = 0;
    while (index < registerCount_ && registers_[index] != key) ++index;
    if (index == registerCount_) {
      if (registerCount_ == kSubscriptRegisters) return false;
      registers_[registerCount_++] = key;
    }
    subscripts_[pending_++] = static_cast<uint8_t>(index);
    return true;
  }

  bool Element(const DecodedOp& op) {
    int dimensions = static_cast<int>(op.value);
    if (dimensions > kMostValueDimensions || dimensions > pending_) return false;
    pending_ -= dimensions;
    uint64_t sources = static_cast<uint64_t>(dimensions);
    for (int i = 0; i < dimensions; ++i) {
      sources |= uint64_t{subscripts_[pending_ + i]} << (8 + 8 * i);
    }
    if (Is(op, DecodedOpCode::kTargetElement)) {
      return Emit(DecodedOpCode::kValueTarget, op.type, op.address, sources);
    }
    if (op.type != kIntegerType && op.type != kSingleType) return false;
    return Load(DecodedOpCode::kValueElement, op.type, op.address, sources);
  }

  // INT, FIX and ABS, which give singles of singles and leave integers as they are (but for
  // ABS of -32768, a single); they raise no error and show no notice.
  bool Function(uint64_t routine) {
    bool integer = types_[depth_ - 1] == kIntegerType;
    DecodedOpCode step;
    if (routine == reinterpret_cast<uint64_t>(&FloorAccumulator)) {
      if (integer) return true;
      step = DecodedOpCode::kValueFloorSingle;
    } else if (routine == reinterpret_cast<uint64_t>(&TruncateAccumulator)) {
      if (integer) return true;
      step = DecodedOpCode::kValueTruncateSingle;
    } else if (routine == reinterpret_cast<uint64_t>(&AbsoluteValue) && !integer) {
      step = DecodedOpCode::kValueAbsoluteSingle;
    } else {
      return false;
    }
    producer_[depth_ - 1] = -1;
    return Emit(step);
  }

  // The two operands on top brought to one type: only an integer on the right of a single,
  // which the accumulator steps convert exactly as this does (a constant once here, another
  // integer by a step where it is made).
  bool OneType() {
    if (depth_ < 2) return false;
    uint8_t& right = types_[depth_ - 1];
    uint8_t left = types_[depth_ - 2];
    if (left == right) return true;
    if (left != kSingleType) return false;
    int load = producer_[depth_ - 1];
    if (load < 0 || !Is(steps_[load], DecodedOpCode::kValueConstant)) {
      if (!Emit(DecodedOpCode::kValueWidenInteger)) return false;
      right = kSingleType;
      producer_[depth_ - 1] = -1;
      return true;
    }
    DecodedOp& constant = steps_[load];
    constant.type = kSingleType;
    constant.value = float_core::SingleFromInteger(static_cast<int32_t>(constant.value));
    right = kSingleType;
    return true;
  }

  // The two operands on top made one of `resultType` by `operation`. A right operand that is a
  // load becomes the fetch of the operation; else a left operand that is a load leaves its
  // place and is fetched (nothing between reads what it would have pushed).
  bool Combine(uint8_t operation, uint8_t resultType) {
    bool integers = types_[depth_ - 1] == kIntegerType;
    int right = producer_[depth_ - 1], left = producer_[depth_ - 2];
    --depth_;
    types_[depth_ - 1] = resultType;
    producer_[depth_ - 1] = -1;
    if (right >= 0) {
      DecodedOp& load = steps_[right];
      load.code = static_cast<uint8_t>(FetchingStep(load));
      load.type = operation;
      return true;
    }
    if (left >= 0) {
      DecodedOp load = steps_[left];
      std::memmove(steps_ + left, steps_ + left + 1,
                   sizeof(DecodedOp) * static_cast<size_t>(count_ - left - 1));
      --count_;
      for (int i = 0; i < depth_; ++i) {
        if (producer_[i] > left) --producer_[i];
      }
      return Emit(FetchingStep(load), static_cast<uint8_t>(operation | kFetchedLeft), load.address,
                  load.value);
    }
    return Emit(integers ? DecodedOpCode::kValueIntegers : DecodedOpCode::kValueSingles, operation);
  }

  DecodedOp steps_[kMaxDecodedOps];
  int count_ = 0;
  // The types of the values on the stack, and the load step that pushed each (or -1).
  uint8_t types_[kMaxDecodedOps];
  int producer_[kMaxDecodedOps];
  int depth_ = 0;
  // The registers of subscripts read and not yet taken by their element.
  uint8_t subscripts_[kMaxDecodedOps];
  int pending_ = 0;
  // The subscripts' sources by register.
  uint32_t registers_[kSubscriptRegisters];
  int registerCount_ = 0;
  bool singleSubscript_ = false;
  bool rounded_ = false;  // a single made an integer for MOD or integer division
  Finish finish_ = Finish::kSingle;
  bool finishSet_ = false;
};

// The address of the element `op` names (elements of `bytes` bytes), as SelectArrayElement finds
// it with the subscripts in `registers` (or its own); false where SelectArrayElement would raise
// an error. The record gives the sizes last subscript first, and the first subscript runs
// fastest through the elements.
[[gnu::always_inline]] inline bool ElementAddress(const DataArea& m, int optionBase,
                                                  const DecodedOp& op, uint8_t bytes,
                                                  const int32_t* registers, uint16_t* address) {
  if (op.value & kDirectSubscript) {
    return DirectElementAddress(m, op.address, static_cast<uint8_t>(op.value >> 8),
                                static_cast<uint16_t>(op.value >> 16), optionBase, bytes, address);
  }
  uint16_t dimensionCount = ArrayRecordDimensions(m, op.address);
  auto dimensions = static_cast<uint8_t>(op.value);
  if (m.Byte(dimensionCount) != dimensions) return false;
  auto first = static_cast<uint32_t>(registers[static_cast<uint8_t>(op.value >> 8)]);
  if (dimensions == 1) {
    if (first >= m.Word(Offset(dimensionCount, 1))) return false;
    *address = static_cast<uint16_t>(dimensionCount + 3 + first * bytes);
    return true;
  }
  auto second = static_cast<uint32_t>(registers[static_cast<uint8_t>(op.value >> 16)]);
  uint16_t sizes[2];
  if (dimensionCount <= 0xFFFA) [[likely]] {
    // Both sizes in one read where they do not wrap round.
    std::memcpy(sizes, m.At(Offset(dimensionCount, 1)), 4);
  } else {
    sizes[0] = m.Word(Offset(dimensionCount, 1));
    sizes[1] = m.Word(Offset(dimensionCount, 3));
  }
  uint16_t secondSize = sizes[0], firstSize = sizes[1];
  if (first >= firstSize || second >= secondSize) return false;
  *address = static_cast<uint16_t>(dimensionCount + 5 + (second * firstSize + first) * bytes);
  return true;
}

// Two integers made one by `operation` into `*result`; false where the integer routines would
// give a single: a result outside the range, or x - (-32768), which they take as a sum with
// 32768.
[[gnu::always_inline]] inline bool CombineIntegers(uint8_t operation, int32_t left, int32_t right,
                                                   uint32_t* result) {
  int32_t value;
  switch (operation & 7) {
    case kAdd:
      value = left + right;
      break;
    case kSubtract:
      if (right == -32768) return false;
      value = left - right;
      break;
    case kMultiply:
      value = left * right;
      break;
    case kModulo:
      // Equal operands give 0 before the divisor is looked at.
      if (left == right) {
        value = 0;
        break;
      }
      if (right == 0) return false;
      value = left % right;
      break;
    case kIntegerQuotient:
      if (right == 0) return false;
      value = left / right;
      break;
    default:
      value = RelationResult(static_cast<uint8_t>(operation >> 3), (left > right) - (left < right));
      break;
  }
  *result = static_cast<uint32_t>(value);
  return value == static_cast<int16_t>(value);
}

// Two singles made one by `operation` into `*result`; a comparison keeps its right operand in
// `*compared`. False where the single routines would report an overflow or a division by zero.
[[gnu::always_inline]] inline bool CombineSingles(uint8_t operation, SingleBits left,
                                                  SingleBits right, uint32_t* result,
                                                  SingleBits* compared) {
  SingleResult value;
  switch (operation & 7) {
    case kAdd:
      value = float_core::SingleSumValue(left, right);
      break;
    case kSubtract:
      value = float_core::SingleSumValue(left, right ^ float_core::kSingleSignBit);
      break;
    case kMultiply:
      value = float_core::SingleProductValue(left, right);
      break;
    case kDivide:
      if (float_core::SingleExponent(right) == 0) return false;
      value = float_core::SingleQuotientValue(left, right);
      break;
    default:
      *compared = right;
      *result = static_cast<uint32_t>(RelationResult(
          static_cast<uint8_t>(operation >> 3), float_core::SignOfSingleDifference(left, right)));
      return true;
  }
  *result = value.bits;
  return !value.overflow;
}

// The value on top made one with `fetched` by `operation`.
[[gnu::always_inline]] inline bool CombineFetchedIntegers(uint8_t operation, uint32_t* top,
                                                          uint32_t fetched) {
  bool fetchedLeft = (operation & kFetchedLeft) != 0;
  auto left = static_cast<int32_t>(fetchedLeft ? fetched : *top);
  auto right = static_cast<int32_t>(fetchedLeft ? *top : fetched);
  return CombineIntegers(operation, left, right, top);
}

[[gnu::always_inline]] inline bool CombineFetchedSingles(uint8_t operation, uint32_t* top,
                                                         SingleBits fetched, SingleBits* compared) {
  bool fetchedLeft = (operation & kFetchedLeft) != 0;
  SingleBits left = fetchedLeft ? fetched : *top;
  SingleBits right = fetchedLeft ? *top : fetched;
  return CombineSingles(operation, left, right, top, compared);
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
  writer.CopySteps(list.ops + from + 1);
  list.count += added;
  return true;
}

bool RunValueSteps(Interp& in, const DecodedOp* header, uint16_t* element) {
  const DataArea& m = in.mem;
  const uint8_t* base = m.base();
  // The value on top; stack[0] stays below the first value.
  uint32_t stack[kMaxDecodedOps + 1];
  uint32_t* top = stack;
  int32_t registers[kSubscriptRegisters];
  int32_t* nextRegister = registers;
  int optionBase = base[fv::OptionBase] != 0;
  // The right operand of the last comparison.
  SingleBits compared = 0;
  // Whether INT or FIX cleared the accumulator's low extension with a zero.
  bool cleared = false;
  // The last single rounded to an integer.
  SingleBits rounded = 0;
  const DecodedOp* end = header + 1 + header->address;
  for (const DecodedOp* op = header + 1; op != end; ++op) {
    switch (static_cast<DecodedOpCode>(op->code)) {
      case DecodedOpCode::kValueSubscriptConstant:
        if (!BasedSubscript(static_cast<int16_t>(op->address), optionBase, nextRegister++)) {
          return false;
        }
        break;
      case DecodedOpCode::kValueSubscriptInteger:
        if (!BasedSubscript(IntegerAt(base, op->address), optionBase, nextRegister++)) return false;
        break;
      case DecodedOpCode::kValueSubscriptSingle: {
        int32_t value;
        if (!SingleSubscript(SingleAt(base, op->address), &value) ||
            !BasedSubscript(value, optionBase, nextRegister++)) {
          return false;
        }
        break;
      }
      case DecodedOpCode::kValueTarget:
        if (!ElementAddress(m, optionBase, *op, op->type, registers, element)) return false;
        break;
      case DecodedOpCode::kValueConstant:
        *++top = static_cast<uint32_t>(op->value);
        break;
      case DecodedOpCode::kValueInteger:
        *++top = static_cast<uint32_t>(IntegerAt(base, op->address));
        break;
      case DecodedOpCode::kValueSingle:
        *++top = SingleAt(base, op->address);
        break;
      case DecodedOpCode::kValueElement: {
        uint16_t address;
        if (!ElementAddress(m, optionBase, *op, op->type, registers, &address)) return false;
        *++top = op->type == kSingleType ? SingleAt(base, address)
                                         : static_cast<uint32_t>(IntegerAt(base, address));
        break;
      }
      case DecodedOpCode::kValueIntegers:
        --top;
        if (!CombineIntegers(op->type, static_cast<int32_t>(top[0]), static_cast<int32_t>(top[1]),
                             top)) {
          return false;
        }
        break;
      case DecodedOpCode::kValueIntegersWithConstant:
        if (!CombineFetchedIntegers(op->type, top, static_cast<uint32_t>(op->value))) return false;
        break;
      case DecodedOpCode::kValueIntegersWithVariable:
        if (!CombineFetchedIntegers(op->type, top,
                                    static_cast<uint32_t>(IntegerAt(base, op->address)))) {
          return false;
        }
        break;
      case DecodedOpCode::kValueIntegersWithElement: {
        uint16_t address;
        if (!ElementAddress(m, optionBase, *op, kIntegerType, registers, &address) ||
            !CombineFetchedIntegers(op->type, top,
                                    static_cast<uint32_t>(IntegerAt(base, address)))) {
          return false;
        }
        break;
      }
      case DecodedOpCode::kValueSingles:
        --top;
        if (!CombineSingles(op->type, top[0], top[1], top, &compared)) return false;
        break;
      case DecodedOpCode::kValueSinglesWithConstant:
        if (!CombineFetchedSingles(op->type, top, static_cast<SingleBits>(op->value), &compared)) {
          return false;
        }
        break;
      case DecodedOpCode::kValueSinglesWithVariable:
        if (!CombineFetchedSingles(op->type, top, SingleAt(base, op->address), &compared)) {
          return false;
        }
        break;
      case DecodedOpCode::kValueSinglesWithElement: {
        uint16_t address;
        if (!ElementAddress(m, optionBase, *op, kSingleType, registers, &address) ||
            !CombineFetchedSingles(op->type, top, SingleAt(base, address), &compared)) {
          return false;
        }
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
      case DecodedOpCode::kValueFloorSingle:
        *top = float_core::SingleFloorValue(*top, &cleared);
        break;
      case DecodedOpCode::kValueTruncateSingle:
        *top = float_core::SingleTruncateValue(*top, &cleared);
        break;
      case DecodedOpCode::kValueAbsoluteSingle:
        *top &= ~float_core::kSingleSignBit;
        break;
      case DecodedOpCode::kValueStringLength:
        *++top = base[op->address];
        break;
      case DecodedOpCode::kValueWidenInteger:
        *top = float_core::SingleFromInteger(static_cast<int32_t>(*top));
        break;
      case DecodedOpCode::kValueRoundSingle: {
        int16_t integer;
        if (!RoundSingleToInteger(*top, &integer)) return false;
        rounded = *top;
        *top = static_cast<uint32_t>(int32_t{integer});
        break;
      }
      default:
        // Only value steps follow a kValueSteps.
        __builtin_unreachable();
    }
  }
  SetOverflowNoticeState(in, 0);
  if (cleared) in.mem.Fill(fv::AccumulatorLowExtension, 0, 8);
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
    case Finish::kIntegerOverSingle:
      SetAccumulatorSingle(in, rounded);
      SetAccumulatorInteger(in, static_cast<int16_t>(*top));
      break;
  }
  return true;
}

bool IsElementConstant(const DecodedOp* ops, int count) {
  return count > 3 && Is(ops[0], DecodedOpCode::kValueSteps) && ops[0].address == 2 &&
         1 + ops[0].address + ops[0].value == static_cast<uint64_t>(count) &&
         static_cast<Finish>(ops[0].type) != Finish::kSingleComparison &&
         Is(ops[1], DecodedOpCode::kValueTarget) && (ops[1].value & kDirectSubscript) != 0 &&
         Is(ops[2], DecodedOpCode::kValueConstant);
}

namespace {

DirectElement ElementOf(const DecodedOp& op) {
  return {op.address, op.type, static_cast<uint8_t>(op.value >> 8),
          static_cast<uint16_t>(op.value >> 16)};
}

}  // namespace

bool IsValueLet(const DecodedOp* ops, int count, uint8_t type) {
  if (count < 2 || !Is(ops[0], DecodedOpCode::kValueSteps) ||
      1 + ops[0].address + ops[0].value != static_cast<uint64_t>(count)) {
    return false;
  }
  for (int i = 1; i <= ops[0].address; ++i) {
    if (Is(ops[i], DecodedOpCode::kValueTarget)) return false;
  }
  auto finish = static_cast<Finish>(ops[0].type);
  return (finish == Finish::kSingle && type == kSingleType) ||
         (finish == Finish::kInteger && type == kIntegerType);
}

bool IsProductSum(const DecodedOp* ops, int count) {
  if (!IsValueLet(ops, count, kSingleType) || ops[0].address < 3) return false;
  const DecodedOp* sum = ops + ops[0].address;
  for (const DecodedOp* op = ops + 1; op != sum - 2; ++op) {
    if (!Is(*op, DecodedOpCode::kValueSubscriptConstant) &&
        !Is(*op, DecodedOpCode::kValueSubscriptInteger) &&
        !Is(*op, DecodedOpCode::kValueSubscriptSingle)) {
      return false;
    }
  }
  uint8_t operation = sum->type & ~kFetchedLeft;
  return Is(sum[-2], DecodedOpCode::kValueElement) && sum[-2].type == kSingleType &&
         Is(sum[-1], DecodedOpCode::kValueSinglesWithElement) && sum[-1].type == kMultiply &&
         Is(sum[0], DecodedOpCode::kValueSinglesWithVariable) &&
         (operation == kAdd || operation == kSubtract);
}

bool RunProductSum(Interp& in, const DecodedOp* header) {
  const DataArea& m = in.mem;
  const uint8_t* base = m.base();
  int optionBase = base[fv::OptionBase] != 0;
  int32_t registers[kSubscriptRegisters];
  int32_t* nextRegister = registers;
  const DecodedOp* elements = header + header->address - 2;
  for (const DecodedOp* op = header + 1; op != elements; ++op) {
    int32_t value;
    if (Is(*op, DecodedOpCode::kValueSubscriptSingle)) {
      if (!SingleSubscript(SingleAt(base, op->address), &value)) return false;
    } else if (Is(*op, DecodedOpCode::kValueSubscriptInteger)) {
      value = IntegerAt(base, op->address);
    } else {
      value = static_cast<int16_t>(op->address);
    }
    if (!BasedSubscript(value, optionBase, nextRegister++)) return false;
  }
  uint16_t left, right;
  if (!ElementAddress(m, optionBase, elements[0], kSingleType, registers, &left) ||
      !ElementAddress(m, optionBase, elements[1], kSingleType, registers, &right)) {
    return false;
  }
  SingleResult product =
      float_core::SingleProductValue(SingleAt(base, left), SingleAt(base, right));
  if (product.overflow) return false;
  // The variable is the sum's left operand when it was fetched, else its right one.
  const DecodedOp& sum = elements[2];
  SingleBits variable = SingleAt(base, sum.address);
  bool variableLeft = (sum.type & kFetchedLeft) != 0;
  SingleBits addend = variableLeft ? product.bits : variable;
  if ((sum.type & 7) == kSubtract) addend ^= float_core::kSingleSignBit;
  SingleResult total = float_core::SingleSumValue(variableLeft ? variable : product.bits, addend);
  if (total.overflow) return false;
  SetOverflowNoticeState(in, 0);
  SetAccumulatorSingle(in, total.bits);
  return true;
}

bool IsElementStore(const DecodedOp* ops, int count, DirectElement* element, uint16_t* variable,
                    uint32_t* constant, uint8_t* type) {
  if (count < 3 || !Is(ops[0], DecodedOpCode::kValueSteps) || ops[0].address != 2 ||
      1 + ops[0].address + ops[0].value != static_cast<uint64_t>(count) ||
      static_cast<Finish>(ops[0].type) == Finish::kSingleComparison ||
      !Is(ops[1], DecodedOpCode::kValueTarget) || (ops[1].value & kDirectSubscript) == 0) {
    return false;
  }
  *type = static_cast<Finish>(ops[0].type) == Finish::kInteger ? kIntegerType : kSingleType;
  *element = ElementOf(ops[1]);
  if (Is(ops[2], DecodedOpCode::kValueConstant)) {
    *variable = 0;
    *constant = static_cast<uint32_t>(ops[2].value);
    return true;
  }
  *variable = ops[2].address;
  return (Is(ops[2], DecodedOpCode::kValueInteger) && *type == kIntegerType) ||
         (Is(ops[2], DecodedOpCode::kValueSingle) && *type == kSingleType);
}

bool IsElementComparison(const DecodedOp* ops, int count, DirectElement* element, uint8_t* relation,
                         uint32_t* constant) {
  if (count < 3 || !Is(ops[0], DecodedOpCode::kValueSteps) || ops[0].address != 2 ||
      1 + ops[0].address + ops[0].value != static_cast<uint64_t>(count) ||
      !Is(ops[1], DecodedOpCode::kValueElement) || (ops[1].value & kDirectSubscript) == 0 ||
      (ops[2].type & (7 | kFetchedLeft)) != kCompare) {
    return false;
  }
  bool integers = Is(ops[2], DecodedOpCode::kValueIntegersWithConstant) &&
                  ops[1].type == kIntegerType &&
                  static_cast<Finish>(ops[0].type) == Finish::kInteger;
  bool singles = Is(ops[2], DecodedOpCode::kValueSinglesWithConstant) &&
                 ops[1].type == kSingleType &&
                 static_cast<Finish>(ops[0].type) == Finish::kSingleComparison;
  if (!integers && !singles) return false;
  *element = ElementOf(ops[1]);
  *relation = static_cast<uint8_t>(ops[2].type >> 3 & 7);
  *constant = static_cast<uint32_t>(ops[2].value);
  return true;
}

bool RunElementConstant(Interp& in, const DecodedOp* header, uint16_t* element) {
  const DecodedOp& target = header[1];
  if (!ElementAddress(in.mem, in.mem[fv::OptionBase] != 0, target, target.type, nullptr, element)) {
    return false;
  }
  SetOverflowNoticeState(in, 0);
  auto value = static_cast<uint32_t>(header[2].value);
  if (static_cast<Finish>(header->type) == Finish::kInteger) {
    SetAccumulatorInteger(in, static_cast<int16_t>(value));
  } else {
    SetAccumulatorSingle(in, value);
  }
  return true;
}

}  // namespace okb
