// The variable tables, variable lookups, and the statements that define and assign variables.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;
struct VariableName;

// The variable tables above the program text. The SimpleVariableTable (VariablesStart to
// ArraysStart) holds VariableRecords: ValueType, the first and second name characters, the
// extension length n, n further name characters with bit 7 set, then the value. The ArrayTable
// (ArraysStart to ArraysEnd) holds ArrayRecords: the same name header, a word counting the
// rest of the record, the number of dimensions k, k dimension sizes (last subscript first) and
// the elements, the first subscript varying fastest.

// How the next lookup reads the name; every lookup sets the mode back to kNormal.
enum class LookupMode : uint8_t {
  kNormal = 0,      // a following '(' or '[' starts subscripts
  kSimpleOnly = 1,  // FOR variables, user-function names and parameters, CALL names
  kWholeArray = 2,  // ERASE, COMMON, graphics GET/PUT, PALETTE USING: a name without subscripts
  kDimension = 3,   // DIM: arrays are created with the given bounds
};
void SetLookupMode(Interp& in, LookupMode mode);

// Parses a variable reference at the text pointer (with its subscripts), creating the variable
// or array when missing, and returns the address of its value (for a string, of its
// descriptor). Its ValueType is left in fv::LastVariableType. The text pointer is left on the
// next significant character. Creating a simple variable moves the array table, so element
// addresses taken earlier become stale.
uint16_t LocateVariable(Interp& in);

// As LocateVariable, but a simple variable that does not exist is not created: the result is
// 0 (arrays are still created). Used by VARPTR, COMMON, CHAIN and VARPTR$.
uint16_t FindVariableNoCreate(Interp& in);

// The evaluator's read of a variable into the accumulator: a missing simple variable is not
// created; it reads as a zero of its type, or as the EmptyStringDescriptor.
void LoadVariable(Interp& in);

// Whole-array lookup of the name at the text pointer (no subscripts): the address of the
// ArrayRecord's first byte, or 0 when there is no such array.
uint16_t FindArray(Interp& in);

// Finds or creates the record of the user function whose name is at the text pointer (after
// the FN token; the record's first name character has bit 7 set) and returns the address of
// its value field. Its ValueType is left in fv::LastVariableType.
uint16_t LocateUserFunction(Interp& in);

// Converts the accumulator to `type` ("Type mismatch", "Overflow") and stores it at
// `valueAddress`: numbers byte for byte, strings by the assignment rule (StoreStringIntoVariable).
void AssignFromAccumulator(Interp& in, uint16_t valueAddress, uint8_t type);

// The record of the simple variable or of the array `name` (its first byte), or 0 when there
// is none; nothing is created. For code that resolves names before it runs them.
uint16_t FindSimpleVariableRecord(Interp& in, const VariableName& name);
uint16_t FindArrayVariableRecord(Interp& in, const VariableName& name);

// Forgets the lookup cache and the decoded statements; for code that rebuilds the variable
// tables in place (CHAIN with COMMON). Moves of the table's bounds are noticed without it.
void InvalidateVariableCache(Interp& in);

// The variable reset's part: every initial letter defaults to single, OPTION BASE state
// cleared, the permanent empty descriptor and zero value rewritten.
void ResetVariableTypes(Interp& in);

// The stack reset's part: no user-function call in progress, parameter blocks empty, lookup
// mode normal.
void ResetFunctionCallState(Interp& in);

// Statement handlers. StatementLet also serves the assignment without a keyword: the
// statement loop calls it with the text pointer on the name.
void StatementLet(Interp& in);     // 88 LET
void StatementDim(Interp& in);     // 86 DIM
void StatementSwap(Interp& in);    // A4 SWAP
void StatementErase(Interp& in);   // A5 ERASE
void StatementDefstr(Interp& in);  // AC DEFSTR
void StatementDefint(Interp& in);  // AD DEFINT
void StatementDefsng(Interp& in);  // AE DEFSNG
void StatementDefdbl(Interp& in);  // AF DEFDBL
void StatementOption(Interp& in);  // B8 OPTION (BASE)

}  // namespace okb
