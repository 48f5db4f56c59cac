// A line of the sheet: what the user typed into it, and what its six boxes
// show from that.
//
// A line keeps only what was typed: the box the length was typed in (its
// source), that box's text, the partner's text when the source is feet or
// inches (the two are read together), and the note. Every other text of the
// line is derived from the source by showLine, the one conversion that the
// window, the sheet file and the batch conversion share.
//
// A Line's typed texts are in its Sheet's notation (Sheet::notation): the
// user's locale in the window ("25,4" in German), the plain one in the batch
// conversion. Every function that reads them is told that notation.
#pragma once

#include "measure/measure.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The six boxes of a line, left to right: prototype feet, inches and
// millimetres, the model's millimetres and inches at the sheet's scale, and
// the information text. The first five are numeric.
enum class MeasureColumn { Feet, Inches, MM, NScaleM, NScaleI, Label };

inline constexpr std::size_t kColumnCount = 6;

inline constexpr MeasureColumn kNumericColumns[] = {MeasureColumn::Feet, MeasureColumn::Inches,
                                                    MeasureColumn::MM, MeasureColumn::NScaleM,
                                                    MeasureColumn::NScaleI};

constexpr std::size_t indexOf(MeasureColumn column) noexcept {
    return static_cast<std::size_t>(column);
}

// Feet and inches describe one length together: either is read with the other.
constexpr bool isFeetOrInches(MeasureColumn column) noexcept {
    return column == MeasureColumn::Feet || column == MeasureColumn::Inches;
}

// The other one of feet and inches.
constexpr MeasureColumn partnerOf(MeasureColumn feetOrInches) noexcept {
    return feetOrInches == MeasureColumn::Feet ? MeasureColumn::Inches : MeasureColumn::Feet;
}

// The line a number typed in `source` makes at `ratio`, for the sources
// typed as one number: millimetres, model millimetres and model inches (any
// other column reads as model inches; feet and inches, typed as two, go
// through measure::lineFromFeetInches). The one choice of conversion that
// the reader, the writer, the window and a change of scale make; inline, as
// the reader and the writer make it for every row.
[[gnu::always_inline]] inline measure::LineValues lineFromTyped(MeasureColumn source, double typed,
                                                                double ratio) noexcept {
    return source == MeasureColumn::MM        ? measure::lineFromMM(typed, ratio)
           : source == MeasureColumn::NScaleM ? measure::lineFromNScaleM(typed, ratio)
                                              : measure::lineFromNScaleI(typed, ratio);
}

// The number of a line that a numeric column shows.
constexpr double valueIn(const measure::LineValues& values, MeasureColumn column) noexcept {
    switch (column) {
        case MeasureColumn::Feet:
            return values.feet;
        case MeasureColumn::Inches:
            return values.inches;
        case MeasureColumn::MM:
            return values.mm;
        case MeasureColumn::NScaleM:
            return values.nScaleM;
        case MeasureColumn::NScaleI:
        case MeasureColumn::Label:
            break;
    }
    return values.nScaleI;
}

namespace sheet {

// The most lines a sheet holds, 32,767 (a line's index is an int).
inline constexpr int kMaxLines = 32767;
// The lines of a new sheet.
inline constexpr int kStartLines = 6;

struct Line {
    // The numeric box the length was typed in; none for a line without a
    // length (Label is never a source).
    std::optional<MeasureColumn> source;
    // The source's text as typed; empty without a source.
    std::string typed;
    // With Feet or Inches as the source, the other one's text as it stood
    // when the source was typed; empty otherwise.
    std::string partner;
    // The information text.
    std::string note;

    // A blank line shows nothing: no length and no note. A line with a source
    // always shows something, the typed text or its conversion.
    bool isBlank() const noexcept { return !source && note.empty(); }

    // The text a box holds as the user typed it (the source, its partner, the
    // note), or nullptr for a box whose text is converted.
    const std::string* typedText(MeasureColumn column) const noexcept;

    bool operator==(const Line&) const = default;
};

// The line of a row whose six texts are given: the named source, or else the
// first numeric text that holds more than blanks; the source's text, its
// partner's and the note are kept, every other text dropped.
Line lineOf(const std::array<std::string_view, kColumnCount>& texts,
            std::optional<MeasureColumn> source = std::nullopt);

// What a line's boxes show, and the numbers behind them.
struct ShownLine {
    std::array<std::string, kColumnCount> text;
    // The converted numbers; none for a line without a source.
    std::optional<measure::LineValues> values;
    // The typed numeric boxes whose text holds more than blanks yet is no
    // number (readNumber): "3' 6 1/2\"", "25.4 mm", "1,5" under a decimal
    // point. They count as 0, as a box that reads as no number does everywhere.
    std::array<bool, kColumnCount> unreadable{};

    const std::string& operator[](MeasureColumn column) const { return text[indexOf(column)]; }
};

// The line as its boxes show it at the scale 1:ratio, its typed numbers read
// in `typedIn`: the typed texts as they stand, every other numeric box the
// converted length (Round3Dec; feet and inches as writeFeetInches writes
// them) with typedIn's decimal sign in place of the period ("3,000",
// "-,500"), so that it reads back as the same number, or empty for a line
// without a source.
ShownLine showLine(const Line& line, double ratio, const measure::NumberFormat& typedIn);

// A number written with a period ("3.370", "-.500", "inf") as `local` writes
// it: the period replaced by local's decimal sign.
std::string localDecimal(std::string_view written, const measure::NumberFormat& local);

// A note on one row: each tab, CR and LF a space, so that the note neither
// splits a row of cells nor breaks a printed line. How every view that shows
// a note on one line (a printed sheet, a template's heading, a copied cell of
// Compare Scales) shows it.
std::string flatNote(std::string_view note);

}  // namespace sheet
