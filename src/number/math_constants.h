// The constants and polynomial tables of the mathematical functions.
#pragma once

#include <array>

#include "number/accumulator.h"

// Constants and polynomial tables of the mathematical functions, as stored bytes (see
// number/accumulator.h for SingleBits and DoubleBits). Polynomial coefficients are listed
// highest power first, as Horner's rule uses them.
namespace okb::math_constant {

// ---- single precision ----
inline constexpr DoubleBits kInverseTwoPi = 0x7E22F9836E4E4408;   // 0.15915494309189529
// A double, like the constant above it, although it stands among the singles. Exponent byte 0x7F
// is 127 and the fraction is 0.5, so the value is 0.5 * 2^(127 - 128) = 0.25.
inline constexpr DoubleBits kQuarter = 0x7F00000000000000;        // 0.25
inline constexpr SingleBits kTwoPi = 0x83490FDB;                  // 6.2831855
// The same fraction bits as kTwoPi with the exponent two lower, which is a quarter of it.
inline constexpr SingleBits kHalfPi = 0x81490FDB;                 // 1.5707964
inline constexpr SingleBits kSixthPi = 0x80060A92;                // 0.5235988
inline constexpr SingleBits kRootThree = 0x815DB3D7;              // 1.7320508
// From this value on, Arctangent reduces its argument. At the limit itself y is about -0.268 and
// at x = 1 about 0.268, so y stays within the range kAtnTable is made for. Changing the limit
// alone would take y outside it.
inline constexpr SingleBits kTangentFifteenDegrees = 0x7F0930A2;  // 0.26794922
inline constexpr SingleBits kInverseLnTwo = 0x8138AA3B;           // 1.442695
inline constexpr SingleBits kLnTwo = 0x80317218;                  // 0.6931472

// sin(2 pi u) = u * P(u^2) for 0 <= u <= 1/4.
inline constexpr std::array<SingleBits, 5> kSinTable = {
    0x861ED7FB,  // 39.71091843
    0x87992665,  // -76.57498932
    0x87233458,  // 81.60223389
    0x86A55DE1,  // -41.34167862
    0x83490FDB,  // 6.283185482
};
// atan(y) = y * P(y^2) for 0 <= y <= 0.2679492.
inline constexpr std::array<SingleBits, 4> kAtnTable = {
    0x7E833562,  // -0.1281333268
    0x7E4C2450,  // 0.1993572712
    0x7FAAA979,  // -0.3333242238
    0x81000000,  // 1
};
// 2^f = P(f) for 0 <= f < 1.
inline constexpr std::array<SingleBits, 7> kExpTable = {
    0x7459887C,  // 0.0002074557706
    0x772697E0,  // 0.00127100572
    0x7A1E1DC4,  // 0.009650651366
    0x7C63505E,  // 0.055496566
    0x7E75FE1A,  // 0.240227133
    0x80317218,  // 0.6931471825
    0x81000000,  // 1
};
// log2(m) = P(m) / Q(m) for 0.5 <= m < 1.
inline constexpr std::array<SingleBits, 4> kLogNumeratorTable = {
    0x8319F79A,  // 4.8114748
    0x83436324,  // 6.105852127
    0x848DCD75,  // -8.862660408
    0x82837FA9,  // -2.054666758
};
// Belongs with kLogNumeratorTable; neither can be changed alone. At m = 0.5 the numerator is about
// -4.3581 and the denominator 4.3581, giving log2(0.5) = -1.
inline constexpr std::array<SingleBits, 4> kLogDenominatorTable = {
    0x81000000,  // 1
    0x834DB0E2,  // 6.42784214
    0x8311720A,  // 4.545170784
    0x7F3504F4,  // 0.3535534143
};

// ---- double precision ----
inline constexpr DoubleBits kInversePi = 0x7F22F9836E4E4418;           // 0.31830988618379069
// Pi in two parts: kPiHigh + kPiLow = 3.14159265358979. The high part is 3217 / 1024, only 12
// significant bits, so its product with a whole number of up to 44 bits is exact in the 56-bit
// fraction. The two parts must be changed together.
inline constexpr DoubleBits kPiHigh = 0x8249100000000000;              // 3.1416015625
inline constexpr DoubleBits kPiLow = 0x7095777A5CF72CF0;               // -8.908910206761538E-6
// Split like pi: the high part is 355 / 512, 9 significant bits, and the negative low part brings
// the sum to 0.693147180559945.
inline constexpr DoubleBits kLnTwoHigh = 0x8031800000000000;           // 0.693359375
inline constexpr DoubleBits kLnTwoLow = 0x74DE8082E3086540;            // -2.1219444005469057E-4
inline constexpr DoubleBits kDoubleInverseLnTwo = 0x8138AA3B295C17F0;  // 1.4426950408889634
inline constexpr DoubleBits kRootHalf = 0x803504F333F9DE68;            // 0.70710678118654757
inline constexpr DoubleBits kDoubleHalfPi = 0x81490FDAA22168C2;        // 1.5707963267948966
inline constexpr DoubleBits kDoubleSixthPi = 0x80060A91C16B9B30;       // 0.52359877559829893
inline constexpr DoubleBits kDoubleRootThree = 0x815DB3D742C26550;     // 1.7320508075688772
inline constexpr DoubleBits kDoubleTangentFifteenDegrees =
    0x7F0930A2F4F66AB1;  // 0.2679491924311227

// Unlike kSinTable this takes radians and leaves out the leading term: sin(x) = x + x^3 * P(x^2).
// The last entry is therefore close to -1/6, not 1, and x has to be added separately.
inline constexpr std::array<DoubleBits, 8> kDoubleSinTable = {
    0x504407FB4C9EFCA8,  // 2.7204790957888847E-15
    0x58D72106E0424CE0,  // -7.6429178068910469E-13
    0x603091E34356A17F,  // 1.6058936490371589E-10
    0x67D7322A5AEE0558,  // -2.5052106798274583E-8
    0x6E38EF1D29278318,  // 2.7557319210152756E-6
    0x74D00D00D009F0D0,  // -1.984126984120184E-4
    0x7A08888888888580,  // 8.3333333333331649E-3
    0x7EAAAAAAAAAAAAA9,  // -0.16666666666666666
};
// The same form as kAtnTable, atan(y) = y * P(y^2), with five more terms for the longer fraction.
// The final 1 makes atan(y) approach y for small y.
inline constexpr std::array<DoubleBits, 9> kDoubleAtnTable = {
    0x7C35D1C7E4C0E618,  // 0.0443895157187
    0x7D84C69B08080108,  // -0.064831935103029995
    0x7D1D46022E6CC528,  // 0.076793686906600003
    0x7DBA2BB99D0A6B98,  // -0.0909037114191074
    0x7D638E2727952B01,  // 0.11111097898051048
    0x7E92492472DD9C69,  // -0.14285714102825545
    0x7E4CCCCCCC94EBA8,  // 0.19999999998729448
    0x7FAAAAAAAAAA9781,  // -0.33333333333329929
    0x8100000000000000,  // 1
};
// With z = g^2, P from this table and Q from the next, e^g = 1 + 2gP(z) / (Q(z) - gP(z)). For g =
// 0.1, gP is 0.0250069 and Q is 0.5005556, which gives 1.105171.
inline constexpr std::array<DoubleBits, 3> kDoubleExpNumeratorTable = {
    0x710A95237AC6E0DF,  // 1.6520330026827912E-5
    0x796387237D9FB700,  // 6.9436000151179289E-3
    0x7F00000000000000,  // 0.25
};
inline constexpr std::array<DoubleBits, 3> kDoubleExpDenominatorTable = {
    0x7601FCCB7EF1C048,  // 4.9586288490544126E-4
    0x7C638C738A128D98,  // 5.5553866696900121E-2
    0x8000000000000000,  // 0.5
};
// With z = 2(f - 1) / (f + 1) and w = z^2, ln f = z + z * w * P(w) / Q(w), Q being the next table.
// At w = 0 the ratio is 64.1249 / 769.499 = 1/12, the z^3 coefficient of the series.
inline constexpr std::array<DoubleBits, 3> kDoubleLogNumeratorTable = {
    0x80CA20AD9AB5E948,  // -0.78956112887491259
    0x8503125100B57F69,  // 16.383943563021536
    0x87803FF8959DACD0,  // -64.124943423745577
};
inline constexpr std::array<DoubleBits, 4> kDoubleLogDenominatorTable = {
    0x8100000000000000,  // 1
    0x868EAC025B3E7078,  // -35.667977739034647
    0x891C041FD0A933F0,  // 312.03222091924533
    0x8AC05FF4E06C83C0,  // -769.49932108494886
};

}  // namespace okb::math_constant
