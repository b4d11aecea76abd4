// The table of decoded statements: for a statement's address in the program text, the form the
// statement loop runs instead of reading its tokens again.
#pragma once

#include <cstdint>
#include <vector>

namespace okb {

// One step of a decoded expression; the codes and what they do are in expr/decoded_expression.h.
struct DecodedOp {
  uint8_t code = 0;
  // A value type, an operator index, a relation mask or a dimension count.
  uint8_t type = 0;
  // A variable's value address or an ArrayRecord's address.
  uint16_t address = 0;
  // A constant's bytes in their stored order, from the lowest.
  uint64_t value = 0;
};

// What a decoded statement does; the fields it uses are named with each kind.
enum class DecodedKind : uint8_t {
  kFallback,  // not decodable: the statement's own handler runs
  kLet,       // ops (the target element's ops first), then stored at `target` (or the element)
  kIf,        // ops give the condition; then and else branches as below
  kGoto,      // `target`: the line record
  kGosub,     // `target`: the line record; `resume`: where RETURN continues
  kReturn,    // RETURN without a line number
  // `target`: the first loop variable's value (0: any); `resume`: its place in the list; ops:
  // the further variables of the list (`address`) and their places (`value`)
  kNext,
  kFor,  // `target`: the loop variable's value; ops: initial value, limit, step
  // String assignment and MID$ statement (expr/decoded_strings.h): `target` the descriptor (or
  // the element's ops first); MID$: `type` 1 when a count is given.
  kStringLet,
  kMidStatement,
  // Quick forms of LET and IF, chosen when decoding from the ops of the general form, which
  // stay and run whenever the quick run meets anything unusual (core/decoded_quick.h):
  kSingleArithmetic,  // LET of a single variable: the single `left` + - * (`operation` 0 1 2)
                      // the single `right`
  kSingleRelation,    // IF: the single `left` compared with the single `right` (`operation`:
                      // the relation mask)
  kCopy,              // LET of an integer or single variable: `right`'s value of its type, or
                      // `constant`
  kValueLet,          // LET of an integer or single variable whose ops are value steps alone,
                      // giving its type
  kProductSum,        // kValueLet of a single variable whose value steps are a single variable
                      // plus or minus a product of two single elements
  kElementStore,      // LET of `right`'s value, or `constant`, into an element of one subscript
  kElementRelation,   // IF: an element of one subscript compared with `constant`
  // PRINT, INPUT # and WEND (core/decoded_io.h, core/decoded_while.h): `target` the file
  // number or the WHILE condition's first character.
  kPrint,
  kInputFile,
  kWend,
};

// How a branch of IF continues.
enum class DecodedBranch : uint8_t {
  kLine,       // enters the line record `thenTarget` / `elseTarget`
  kLineLater,  // a line number not yet resolved at the address given: the token walk takes it
  kText,       // the token walk takes the branch from `thenAt` / `elseAt`
  kLineEnd,    // no ELSE: the loop goes on at `elseAt`, the end of the line
};

struct DecodedStatement {
  // The decoding generation the entry belongs to; 0 never matches.
  uint32_t generation = 0;
  // Address of the statement's first character, the key.
  uint16_t site = 0;
  // Address of the ':' or 0 the statement ends on.
  uint16_t end = 0;
  uint16_t firstOp = 0;
  uint8_t opCount = 0;
  DecodedKind kind = DecodedKind::kFallback;
  // LET: the target's value type (kElementRelation: the element's; NEXT: its first
  // variable's, 0 for none); whether ops leave the target element's address.
  uint8_t type = 0;
  bool elementTarget = false;
  // The ops are one operator on a variable (see expr/decoded_expression.h).
  bool variableOperation = false;
  // The ops store a constant into an element of one subscript (see expr/decoded_values.h).
  bool elementConstant = false;
  DecodedBranch thenBranch = DecodedBranch::kText;
  DecodedBranch elseBranch = DecodedBranch::kText;
  uint16_t target = 0;
  uint16_t resume = 0;
  // IF: the THEN (or GOTO) token, the ELSE token or line end, and their line targets.
  uint16_t thenAt = 0;
  uint16_t elseAt = 0;
  uint16_t thenTarget = 0;
  uint16_t elseTarget = 0;
  // FOR: where the limit's and the step's ops start (the step's at opCount when there is
  // none), the statement after FOR, the NEXT that closes the loop and where its text goes on
  // after its first variable (0: not known).
  uint8_t limitOp = 0;
  uint8_t stepOp = 0;
  uint16_t bodyPointer = 0;
  uint16_t nextPosition = 0;
  uint16_t nextLine = 0;
  uint16_t afterNextVariable = 0;
  // The expression's first character, for the debug builds' comparison with the token walk.
  uint16_t expressionAt = 0;
  // The stack the token walk of the ops could take (see expr/decoded_expression.h), and the
  // lowest stack pointer that leaves room for it (StackFloor moves only by CLEAR and POKE, which
  // start a new generation).
  uint16_t stackBytes = 0;
  uint32_t stackLimit = 0;
  // Runs counted by the debug builds' comparison with the token walk.
  uint16_t runs = 0;
  // The quick forms' operands: a single variable's value address, or an element's ArrayRecord
  // (`left`); the right operand's value address, or 0 for the constant, whose bits (an integer
  // sign-extended) are `constant` and whose order as a single is `constantKey`; an element's
  // subscript, its source (0 a constant, or the variable's type) and its constant or address.
  int64_t constantKey = 0;
  uint32_t constant = 0;
  uint16_t left = 0;
  uint16_t right = 0;
  uint16_t subscriptAt = 0;
  // The element's array: the address of its first element and its element count, read when
  // decoding (the tables change only with a new generation).
  uint16_t elements = 0;
  uint16_t elementCount = 0;
  uint8_t subscriptSource = 0;
  uint8_t operation = 0;
};

// Direct-mapped by address; the ops of every entry share one pool. Both are allocated when the
// first statement is decoded and never grow afterwards, so running never allocates. An entry is
// trusted while its generation is current: every change of program text, of the variable and
// array tables or of the DEF types starts a new generation (see ForgetDecodedStatements).
struct DecodedStatements {
  static constexpr int kEntries = 4096;
  static constexpr int kPoolOps = 32768;
  std::vector<DecodedStatement> entries;
  std::vector<DecodedOp> ops;
  // The generation the pool's ops were decoded in; an older pool is emptied before reuse.
  uint32_t poolGeneration = 0;
  // VariablesStart, ArraysStart and ArraysEnd when the generation began: a change of them by a
  // path that did not start a new generation is noticed by the next decoding (and by debug
  // builds on every hit).
  uint64_t knownBounds = 0;

  DecodedStatement& At(uint16_t site) { return entries[site % kEntries]; }
};

}  // namespace okb
