// The value form of decoded expressions: expressions on integers only or on singles only, run
// on host words, with the accumulator written once at the end as the token walk leaves it.
#pragma once

#include <cstdint>

#include "base/decoded_statements.h"
#include "base/interp.h"

namespace okb {

struct DecodedOpList;

// When the steps list.ops[from, count) are of an expression the value form covers, puts a
// kValueSteps and the value steps in front of them and returns true; the steps stay behind it,
// for the runs the value form leaves to them (the kValueSteps's `value` counts them). Otherwise,
// or when the list has no room, leaves the list as it is.
//
// Covered: integer and single constants, simple variables, LEN of simple string variables, elements
// of one or two subscripts (each a constant or a simple variable) of arrays of integers or of
// singles, + - * (and / on singles), MOD and \ (on integers, or singles rounded for them), unary
// minus, INT FIX ABS, and one comparison as the last step; all operands of one type, except that an
// integer right of a single is widened (exactly). An assignment target's element may come first.
bool AddValueSteps(DecodedOpList& list, int from);

// Runs the value steps behind `header` (a kValueSteps): true when they ran to the end, with the
// accumulator and `*element` (a kValueTarget's address) as the steps after them would leave
// them. False, having changed nothing, where those steps would do anything else: an error, an
// overflow notice or a result of another type; the steps after the value steps then run.
bool RunValueSteps(Interp& in, const DecodedOp* header, uint16_t* element);

// Whether ops[0, count) are value steps covering them all that store a constant into an element
// of one subscript (`F(K)=0`), which RunElementConstant runs without the step loop.
bool IsElementConstant(const DecodedOp* ops, int count);

// Runs those value steps as RunValueSteps does, with the same outcome.
bool RunElementConstant(Interp& in, const DecodedOp* header, uint16_t* element);

// Whether ops[0, count) are value steps covering them all, with no target element, whose result
// is of `type` (integer or single): an assignment to a simple variable of that type.
bool IsValueLet(const DecodedOp* ops, int count, uint8_t type);

// Whether ops[0, count) are value steps covering them all, with no target element, of a single
// variable plus or minus the product of two single elements (`S+A(I,K)*B(K,J)`, also with the
// product first): the subscripts' conversions, then the two elements and the variable.
bool IsProductSum(const DecodedOp* ops, int count);

// Runs those value steps as RunValueSteps does, with the same outcome.
bool RunProductSum(Interp& in, const DecodedOp* header);

// An element of one subscript that converts its subscript itself (expr/array_elements.h's
// DirectElementAddress): its ArrayRecord, element size and subscript source and place.
struct DirectElement {
  uint16_t record = 0;
  uint8_t bytes = 0;
  uint8_t subscriptSource = 0;
  uint16_t subscriptAt = 0;
};

// Whether ops[0, count) are value steps covering them all that store a constant or a simple
// variable into an element of one subscript (`F(K)=0`, `M(L)=A`); if so, gives the element,
// the variable's value address (0 for the constant), the constant (a single's bits, or an
// integer sign-extended) and the value's type, which the assignment may convert.
bool IsElementStore(const DecodedOp* ops, int count, DirectElement* element, uint16_t* variable,
                    uint32_t* constant, uint8_t* type);

// Whether ops[0, count) are value steps covering them all that compare an element of one
// subscript with a constant on its right (`F(I)=0`, integers or singles); if so, gives the
// element, the relation mask and the constant.
bool IsElementComparison(const DecodedOp* ops, int count, DirectElement* element, uint8_t* relation,
                         uint32_t* constant);

}  // namespace okb
