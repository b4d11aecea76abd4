// Addresses of the graphics state in the graphics band (0x0A00-0x0A7F) of the fixed variables.
#pragma once

#include <cstdint>

namespace okb::fv {

// GraphicsState. Coordinates are 16-bit signed physical pixels; world values are singles.
inline constexpr uint16_t LastPointX = 0x0A00;  // the base of STEP, absolute
inline constexpr uint16_t LastPointY = 0x0A02;
inline constexpr uint16_t WorkPointX = 0x0A04;  // the second endpoint while a figure is drawn
inline constexpr uint16_t WorkPointY = 0x0A06;
inline constexpr uint16_t ViewX1 = 0x0A08;  // clipping rectangle, inclusive, absolute
inline constexpr uint16_t ViewX2 = 0x0A0A;
inline constexpr uint16_t ViewY1 = 0x0A0C;
inline constexpr uint16_t ViewY2 = 0x0A0E;
inline constexpr uint16_t ViewOriginX = 0x0A10;  // added to user coordinates after plain VIEW
inline constexpr uint16_t ViewOriginY = 0x0A12;
inline constexpr uint16_t ScreenMaxX = 0x0A14;
inline constexpr uint16_t ScreenMaxY = 0x0A16;
inline constexpr uint16_t ViewActive = 0x0A18;      // byte: VIEW with coordinates
inline constexpr uint16_t ViewIsScreen = 0x0A19;    // byte: VIEW SCREEN
inline constexpr uint16_t WindowActive = 0x0A1A;    // byte: WINDOW with coordinates
inline constexpr uint16_t WindowIsScreen = 0x0A1B;  // byte: WINDOW SCREEN (y grows downward)
inline constexpr uint16_t WindowX1 = 0x0A1C;
inline constexpr uint16_t WindowY1 = 0x0A20;
inline constexpr uint16_t WindowX2 = 0x0A24;
inline constexpr uint16_t WindowY2 = 0x0A28;
inline constexpr uint16_t FrameWidth = 0x0A2C;  // x2 - x1 of the frame, not + 1
inline constexpr uint16_t FrameHeight = 0x0A30;
inline constexpr uint16_t WorldWidth = 0x0A34;
inline constexpr uint16_t WorldHeight = 0x0A38;
inline constexpr uint16_t ScaleX = 0x0A3C;  // pixels per world unit
inline constexpr uint16_t ScaleY = 0x0A40;
inline constexpr uint16_t InverseScaleX = 0x0A44;
inline constexpr uint16_t InverseScaleY = 0x0A48;
inline constexpr uint16_t LastWorldX = 0x0A4C;
inline constexpr uint16_t LastWorldY = 0x0A50;
inline constexpr uint16_t LineStyle = 0x0A54;    // word: FFFFh (solid) between statements
inline constexpr uint16_t DrawColor = 0x0A56;    // byte
inline constexpr uint16_t AspectRatio = 0x0A57;  // single: the default CIRCLE aspect

// DrawState, 17 bytes, cleared by the graphics reset and by VIEW and WINDOW.
inline constexpr uint16_t DrawState = 0x0A5B;
inline constexpr uint16_t kDrawStateSize = 17;
inline constexpr uint16_t DrawScale = 0x0A5B;      // byte: 0 none, else n (the factor is n / 4)
inline constexpr uint16_t DrawPrefixes = 0x0A5C;   // byte: bit 7 B (no drawing), bit 6 N
inline constexpr uint16_t DrawAngle = 0x0A5D;      // byte: 0 means no rotation
inline constexpr uint16_t DrawCos = 0x0A5E;        // single
inline constexpr uint16_t DrawXFromY = 0x0A62;     // single: sin / aspect
inline constexpr uint16_t DrawYFromX = 0x0A66;     // single: sin x aspect
inline constexpr uint16_t DrawFractionX = 0x0A6A;  // byte: sub-pixel remainder in 1/256
inline constexpr uint16_t DrawFractionY = 0x0A6B;

inline constexpr uint16_t kGraphicsBandEnd = 0x0A80;

}  // namespace okb::fv
