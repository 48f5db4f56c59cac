// Where the measure window's controls stand, in twips, and the fonts they
// are drawn in: the window's layout as tables, with no behaviour.
#pragma once

#include "sheet/line.h"
#include "toolkit/units.h"

#include <QFont>
#include <QString>

#include <array>

class QLabel;
class QWidget;
struct SheetColours;

namespace layout {

// The window's client area and the first line, in twips.
inline constexpr double kClientWidth = 13200;
inline constexpr double kClientHeight = 4410;
inline constexpr double kFirstLineTop = 1440;
inline constexpr double kLineSpacing = 480;
inline constexpr double kLineHeight = 420;

// The notes' column: where it starts, and the margin right of it, which a
// scroll bar fits into.
inline constexpr double kNoteLeft = 9120;
inline constexpr double kNoteMargin = kClientWidth - kNoteLeft - 3735;

// One line in pixels: the distance from one line's top to the next, and a
// line box's height.
inline constexpr int kSpacingPixels = toolkit::pixelsFromTwips(kLineSpacing);
inline constexpr int kLinePixels = toolkit::pixelsFromTwips(kLineHeight);

enum class Weight { Regular, Bold, BoldItalic };

// The fonts of every control: "MS Sans Serif" where it is installed, the
// platform's general font at the same size and weights where it is not. The
// controls name the family the general font stands for, not its name: that
// can be an alias ("Sans Serif"), and a family the font database does not
// hold makes it ask the system for stand-ins once per style, a slow search
// through every installed font at start-up.
class ControlFonts {
public:
    ControlFonts();

    const QFont& operator()(Weight weight) const {
        return fonts_[static_cast<std::size_t>(weight)];
    }

private:
    std::array<QFont, 3> fonts_;
};

// Where a label's background comes from.
enum class Fill { Window, Light, Caption };

inline constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Where a label outside the lines stands, in twips, and how it looks.
struct LabelPlace {
    double left, top, width, height;
    Qt::Alignment alignment;
    Fill fill;
    Weight weight;
};

// The fraction calculator's labels: "Fraction:", "/", "=" and ":Decimal".
inline constexpr LabelPlace kFractionLabel{
    2160, 120, 1335, 375, kRight, Fill::Light, Weight::BoldItalic};
inline constexpr LabelPlace kDivideLabel{4200, 120, 230, 375, kCentre, Fill::Window, Weight::Bold};
inline constexpr LabelPlace kEqualLabel{5280, 120, 225, 375, kCentre, Fill::Window, Weight::Bold};
inline constexpr LabelPlace kDecimalLabel{
    6360, 120, 1335, 375, kLeft, Fill::Light, Weight::BoldItalic};

// The captions over the lines: one over each group of columns (prototype,
// model, notes), then one over each column. Their words are columnHeadings'.
inline constexpr std::array<LabelPlace, 3> kGroupCaptions{{
    {480, 600, 4455, 375, kCentre, Fill::Caption, Weight::Bold},
    {5640, 600, 3135, 375, kCentre, Fill::Caption, Weight::Bold},
    {9120, 600, 3735, 375, kCentre, Fill::Caption, Weight::Bold},
}};
inline constexpr std::array<LabelPlace, kColumnCount> kColumnCaptions{{
    {480, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {1920, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {3360, 1080, 1575, 375, kRight, Fill::Window, Weight::Bold},
    {5640, 1080, 1575, 375, kRight, Fill::Window, Weight::Bold},
    {7560, 1080, 1215, 375, kRight, Fill::Window, Weight::Bold},
    {9120, 1080, 3735, 375, kCentre, Fill::Window, Weight::Bold},
}};

// A label saying `text` in `parent`, at its place, in its font and on its
// background.
QLabel* makeLabel(const QString& text, const LabelPlace& place, const ControlFonts& fonts,
                  const SheetColours& colours, QWidget* parent);

// Where a line's box stands in its row. A screen reader calls it by the
// sheet's spoken word for the column (sheet/words.h).
struct ColumnPlace {
    MeasureColumn column;
    // The model columns' names follow the scale's: "N scale millimetres".
    bool model;
    double left, width;
    Qt::Alignment alignment;
};

extern const std::array<ColumnPlace, kColumnCount> kColumns;

// A column's name as a screen reader says it; the model columns' follow the
// scale's ("N scale millimetres").
QString nameOf(const ColumnPlace& place, const QString& scaleName);

}  // namespace layout
