// Choosing the quick form of a decoded LET or IF from the ops of its general form.
#include "core/decoded_quick.h"

#include "expr/variable_records.h"

namespace okb {
namespace {

bool Is(const DecodedOp& op, DecodedOpCode code) {
  return op.code == static_cast<uint8_t>(code);
}

// A single variable with one operator and a single variable or constant (IsVariableOperation's
// shape, singles only): the operands into the entry.
bool ReadSingleOperands(DecodedStatement& entry, const DecodedOp* ops) {
  if (!entry.variableOperation || ops[0].type != kSingleType || ops[1].type != kSingleType) {
    return false;
  }
  entry.left = ops[0].address;
  if (Is(ops[1], DecodedOpCode::kLoadConstant)) {
    entry.right = 0;
    entry.constant = static_cast<uint32_t>(ops[1].value);
    entry.constantKey = float_core::SingleOrderKey(entry.constant);
  } else {
    // A value address is never 0: the fixed variables lie below every variable.
    entry.right = ops[1].address;
  }
  return true;
}

// The entry's element of one subscript and its array's geometry; false for an array of another
// dimension count, which the element look-up refuses: the general form raises the error.
bool ReadElement(DecodedStatement& entry, const DirectElement& element, const DataArea& m) {
  uint16_t dimensionCount = ArrayRecordDimensions(m, element.record);
  if (m.Byte(dimensionCount) != 1) return false;
  entry.left = element.record;
  entry.elements = Offset(dimensionCount, 3);
  entry.elementCount = m.Word(Offset(dimensionCount, 1));
  entry.subscriptSource = element.subscriptSource;
  entry.subscriptAt = element.subscriptAt;
  return true;
}

void ChooseQuickLet(DecodedStatement& entry, const DecodedOp* ops, const DataArea& m) {
  DirectElement element;
  uint8_t valueType;
  if (IsElementStore(ops, entry.opCount, &element, &entry.right, &entry.constant, &valueType)) {
    // A value the assignment converts is left to the general form.
    if (valueType != entry.type || !ReadElement(entry, element, m)) return;
    entry.kind = DecodedKind::kElementStore;
    return;
  }
  if (entry.elementTarget) return;
  if (entry.opCount == 1 && (entry.type == kIntegerType || entry.type == kSingleType) &&
      ops[0].type == entry.type) {
    if (Is(ops[0], DecodedOpCode::kLoadConstant)) {
      entry.right = 0;
      entry.constant = static_cast<uint32_t>(ops[0].value);
    } else if (Is(ops[0], DecodedOpCode::kLoadVariable)) {
      entry.right = ops[0].address;
    } else {
      return;
    }
    entry.kind = DecodedKind::kCopy;
    return;
  }
  if (entry.type == kSingleType && IsProductSum(ops, entry.opCount)) {
    entry.kind = DecodedKind::kProductSum;
    return;
  }
  if (IsValueLet(ops, entry.opCount, entry.type)) {
    entry.kind = DecodedKind::kValueLet;
    return;
  }
  if (entry.type != kSingleType || !ReadSingleOperands(entry, ops) ||
      !Is(ops[2], DecodedOpCode::kArithmeticAt) || ops[2].type > 2) {
    return;
  }
  entry.operation = ops[2].type;
  entry.kind = DecodedKind::kSingleArithmetic;
}

void ChooseQuickIf(DecodedStatement& entry, const DecodedOp* ops, const DataArea& m) {
  DirectElement element;
  if (IsElementComparison(ops, entry.opCount, &element, &entry.operation, &entry.constant)) {
    if (!ReadElement(entry, element, m)) return;
    entry.type = element.bytes;
    entry.constantKey = float_core::SingleOrderKey(entry.constant);
    entry.kind = DecodedKind::kElementRelation;
    return;
  }
  if (!ReadSingleOperands(entry, ops) || !Is(ops[2], DecodedOpCode::kRelationAt)) return;
  entry.operation = ops[2].type;
  entry.kind = DecodedKind::kSingleRelation;
}

}  // namespace

void ChooseQuickForm(DecodedStatement& entry, const DecodedOp* ops, const DataArea& m) {
  if (entry.kind == DecodedKind::kLet) {
    ChooseQuickLet(entry, ops, m);
  } else if (entry.kind == DecodedKind::kIf) {
    ChooseQuickIf(entry, ops, m);
  }
}

}  // namespace okb
