// The sheet and its file: the lines of the window as texts, read from and
// written to comma-separated values.
//
// A file is UTF-8 (a byte-order mark is accepted and never written), quoted
// as csv.h describes, with LF line ends (CRLF accepted). Its first row names
// the columns, in any order and any case (blanks around a name are ignored):
//
//   Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale
//
// A column the header does not name is empty on every row. Each further row
// is one line of the sheet, in order; a row may have fewer cells than the
// header (the rest are empty) but not more.
//
//  - Source names the box the line was typed in ("Feet", "Inches",
//    "Millimetres", "Model millimetres", "Model inches", any case) or is
//    empty. When it is empty, the first filled numeric cell from the left is
//    the source, so a list made in a spreadsheet with a Millimetres column
//    alone converts. A line with no source has empty numeric boxes.
//  - Scale is "1:" and the ratio, such as "1:160" or "1:87.1" (a bare "160"
//    is taken too); every row that gives one must give the same, and when no
//    row gives one the reader's default ratio is the sheet's.
//  - Numbers are read in the plain notation, a period and no group separator,
//    whatever the locale. Only the source (with its partner, when it is feet
//    or inches) is read: every other numeric cell is replaced by the
//    converted length, so a sheet always opens consistent.
//
// The writer writes all eight columns in the order above, the scale on every
// row, and the lines up to the last one that holds anything.
#pragma once

#include "measure/measure.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The boxes of a line, left to right; the first five are numeric.
enum class Column { Feet, Inches, MM, ModelMM, ModelInches, Information };
inline constexpr std::size_t kColumnCount = 6;

inline constexpr Column kNumericColumns[] = {Column::Feet, Column::Inches, Column::MM,
                                             Column::ModelMM, Column::ModelInches};

// The most lines a sheet in the window holds.
inline constexpr std::size_t kMaxLines = 32767;

struct Line {
    // The texts as the boxes show them.
    std::array<std::string, kColumnCount> text;
    // The box typed in: one of the five numeric columns, or none (Information
    // counts as none).
    std::optional<Column> source;

    std::string& operator[](Column column) { return text[static_cast<std::size_t>(column)]; }
    const std::string& operator[](Column column) const {
        return text[static_cast<std::size_t>(column)];
    }
    bool operator==(const Line&) const = default;
};

struct Sheet {
    std::vector<Line> lines;
    double ratio = 160;  // the scale is 1:ratio
    bool operator==(const Sheet&) const = default;
};

// The column's name in the file's header: "Feet", "Inches", "Millimetres",
// "Model millimetres", "Model inches", "Information".
std::string_view columnName(Column column) noexcept;

// The scale as the file writes it: "1:" and measure::writeRatio (ratio),
// e.g. "1:160", "1:87.1".
std::string writeScale(double ratio);

// Reads a scale: "1:R" or a bare "R", blanks around allowed, R read as
// measure::readMeasure reads the plain notation. Gives R when it lies from
// measure::kMinRatio to measure::kMaxRatio (both included), nothing otherwise
// ("", "1:", "1:0", "2:3", "1:1e6", "abc").
std::optional<double> parseScale(std::string_view text) noexcept;

// A number typed under typedIn as the file writes it: the text unchanged when
// it reads the same in the plain notation (the same double, sign of zero
// included; "12 ft" reads 0 either way and stays), otherwise the shortest
// plain text that reads back to the double typedIn gives ("25,4" under a
// decimal comma gives "25.4", "1.016" under a period for groups "1016"; an
// infinity "1e999" or "-1e999").
std::string portableNumber(std::string_view typed, const measure::NumberFormat& typedIn);

// Makes the line what the window shows after its source was typed, at the
// scale 1:ratio, reading numbers in the plain notation. With no source, the
// first filled numeric box from the left (one holding more than blanks)
// becomes it. The source keeps its text, and so does its partner when the
// source is feet or inches (the two are read together); every other numeric
// box gets the converted length with measure::Round3Dec, feet and inches
// with measure::writeFeetInches. A line with no filled numeric box and no
// source gets empty numeric boxes. Information is left alone.
void convertLine(Line& line, double ratio);

// What a reader gives: the whole sheet, or an error and no sheet; a file in
// error changes nothing.
struct ReadResult {
    std::optional<Sheet> sheet;
    // "<fileName>:<line>: <what is wrong>", with the physical line (1-based;
    // the header is line 1) where the fault is, or where a record or an
    // unclosed quoted field starts. Empty when sheet holds a value.
    std::string error;
};

// Reads a sheet file's bytes. fileName only names the file in errors.
// defaultRatio (from measure::kMinRatio to measure::kMaxRatio) is the
// sheet's ratio when no row gives a scale. More than maxLines lines is an
// error; the window passes kMaxLines, a batch conversion may pass
// SIZE_MAX. Every line comes back converted by convertLine.
//
// Errors: an empty file, a header column with an unknown name or one named
// twice, text that is not UTF-8, a quoted field never closed, a row with
// more cells than the header, a Source naming no numeric column, a Scale
// out of range or unreadable, two rows giving different scales, more than
// maxLines lines.
ReadResult readSheet(std::string_view bytes, std::string_view fileName, double defaultRatio,
                     std::size_t maxLines = kMaxLines);

// The same from a file; path names it in errors, as given. A file that cannot
// be opened or read gives "<path>: cannot be opened (<reason>)".
ReadResult readSheetFile(const std::string& path, double defaultRatio,
                         std::size_t maxLines = kMaxLines);

// The file's bytes for a sheet whose texts were typed under typedIn (the
// window's locale). Each line is written as convertLine makes it once its
// typed texts (the source, and its partner for feet or inches) have gone
// through portableNumber; so results always agree with the source, and
// writeSheet(readSheet(writeSheet(s))) gives the same bytes as
// writeSheet(s). Lines after the last one that holds anything (a source or
// a text) are not written.
std::string writeSheet(const Sheet& sheet, const measure::NumberFormat& typedIn = {});

// Writes writeSheet's bytes to path through a temporary file in the same
// directory that replaces path only once complete; on an error path is left
// as it was and the error is returned ("<path>: cannot be written
// (<reason>)"). Gives an empty text on success.
std::string saveSheetFile(const std::string& path, const Sheet& sheet,
                          const measure::NumberFormat& typedIn = {});

}  // namespace sheet
