// Twips and 0x00BBGGRR colours, the units the window is laid out in.
#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

namespace toolkit {

// 15 twips make one logical pixel (1/1440 inch at 96 dots per inch); Qt scales
// logical pixels on high-DPI screens by itself.
inline constexpr double kTwipsPerPixel = 15.0;

constexpr int pixelsFromTwips(double twips) noexcept {
    const double pixels = twips / kTwipsPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr double twipsFromPixels(int pixels) noexcept {
    return pixels * kTwipsPerPixel;
}

inline QRect rectFromTwips(double left, double top, double width, double height) {
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

// A colour as 0x00BBGGRR: blue in the high byte, red in the low one.
using BgrColor = std::uint32_t;

constexpr BgrColor bgr(int red, int green, int blue) noexcept {
    return static_cast<BgrColor>(blue) << 16 | static_cast<BgrColor>(green) << 8 |
           static_cast<BgrColor>(red);
}

inline QColor toQColor(BgrColor color) {
    return {static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
            static_cast<int>(color >> 16 & 0xFF)};
}

}  // namespace toolkit
