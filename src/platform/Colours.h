#pragma once

#include <QColor>

// The colours the windows and the printed page share, as design values (0xRRGGBB).
namespace colours {

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kGrey = 0x808080;
// The frame of a variable's levels, on the evaluation window as on the page template.
constexpr QRgb kLevelBorder = 0xBCBCBC;

}  // namespace colours
