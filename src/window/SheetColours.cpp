#include "window/SheetColours.h"

namespace {

using toolkit::BgrColor;

constexpr BgrColor kWindowColor = 0x00E0E0E0;
constexpr BgrColor kDecimalColor = 0x00C0FFC0;

toolkit::BgrColor bgrOf(const QColor& color) {
    return toolkit::bgr(color.red(), color.green(), color.blue());
}

}  // namespace

SheetColours SheetColours::forPalette(const QPalette& system) {
    const bool dark =
        system.color(QPalette::Window).lightness() < system.color(QPalette::WindowText).lightness();
    if (!dark)
        return {kWindowColor,
                bgrOf(system.color(QPalette::Midlight)),
                system.color(QPalette::Highlight),
                system.color(QPalette::HighlightedText),
                bgrOf(system.color(QPalette::Base)),
                kPlainColor,
                kHighlightColor,
                kDecimalColor,
                false};
    // The light colours' roles in the dark: a grey window, boxes darker than
    // it, the typed length amber and the fraction's result green, each dark
    // enough for white text at well over 4.5:1.
    using toolkit::bgr;
    return {bgr(0x2B, 0x2B, 0x2B), bgr(0x40, 0x40, 0x40), QColor(0x1C, 0x4F, 0x8A),
            QColor(Qt::white),     bgr(0x1E, 0x1E, 0x1E), bgr(0x1E, 0x1E, 0x1E),
            bgr(0x5C, 0x4A, 0x00), bgr(0x1E, 0x4D, 0x24), true};
}
