// The sheet's file: the lines of a sheet (as sheet::Line keeps them) and its
// scale, read from and written to comma-separated values.
//
// A file is UTF-8 (a byte-order mark is accepted and never written), quoted
// as csv.h describes, with LF line ends (CRLF accepted). Its cells are
// separated by commas, or by semicolons or tabs as spreadsheets write them
// where the decimal sign is a comma; the header row tells which (see
// detail::RowReader::readHeader). Its first row names the columns, in any
// order and any case (blanks around a name are ignored):
//
//   Feet,Inches,Millimetres,Model millimetres,Model inches,Information,Source,Scale
//
// Other common names are taken too: American spellings ("Millimeters"),
// short forms ("mm", "ft", "model in"), German and French names ("Fuß",
// "Modell-Zoll", "Pouces modèle", "Échelle"), and the headings that the
// window's Copy Sheet writes. A first row of numbers is an error that says
// the header is missing.
//
// A column the header does not name is empty on every row. Each further row
// is one line of the sheet, in order; a row may have fewer cells than the
// header (the rest are empty) but not more.
//
//  - Source names the box the line was typed in ("Feet", "Inches",
//    "Millimetres", "Model millimetres", "Model inches", or another name of
//    theirs, any case) or is empty. When it is empty, the first filled
//    numeric cell from the left is the source, so a list made in a
//    spreadsheet with a Millimetres column alone converts. A line with no
//    source has empty numeric boxes.
//  - Scale is "1:" and the ratio, such as "1:160" or "1:87.1" (a bare "160"
//    is taken too); every row that gives one must give the same, and when no
//    row gives one the reader's default ratio is the sheet's.
//  - Numbers are read in the plain notation, a period and no group separator,
//    whatever the locale; in a file separated by semicolons or tabs, with a
//    decimal comma as well ("25,4", "1:87,1"). Only the source (with its
//    partner, when it is feet or inches) is read: every other numeric cell
//    is replaced by the converted length, so a sheet always opens
//    consistent.
//  - A length is a number or an error, never a silent 0: the source's cell
//    must hold a number (an optional sign, digits with an optional period, an
//    optional exponent, blanks around), and so must the partner's unless it
//    is empty (it counts as 0). A Source naming a cell that is empty (for
//    feet or inches, both empty) is an error, and so is a number, or a length
//    converted from it at the sheet's scale, beyond the range of a double.
//
// The writer writes all eight columns in the order above, the scale on every
// row, and the lines up to the last one that holds anything, in the dialect
// it is given: the one the file was read in, so that a spreadsheet gets back
// what it wrote.
//
// Errors quote the file's text safely (detail::quoted): control characters
// escaped, a cell cut after 60 characters.
#pragma once

#include "measure/measure.h"
#include "sheet/dialect.h"
#include "sheet/fault.h"
#include "sheet/line.h"
#include "sheet/stamp.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The lines of a sheet, its scale, and the notation its lines are typed in.
struct Sheet {
    std::vector<Line> lines;
    double ratio = 160;  // the scale is 1:ratio
    // The notation of every typed text of the lines (the source, its partner):
    // the window's is the user's locale, so that a German sheet holds "25,4"
    // as it was typed. A file's dialect is met only where the file is read or
    // written.
    measure::NumberFormat notation = {};
    bool operator==(const Sheet&) const = default;
};

// The column's name in the file's header: "Feet", "Inches", "Millimetres",
// "Model millimetres", "Model inches", "Information" (for Label).
std::string_view columnName(MeasureColumn column) noexcept;

// The column a header's name stands for, blanks around it ignored: any name
// the reader takes for one of the six columns of a line ("Feet", "Zoll",
// "HO 1:87.1 inches", "Bezeichnung"); none for any other name, Source and
// Scale included.
std::optional<MeasureColumn> columnNamed(std::string_view name);

// The scale as the file writes it: "1:" and measure::writeRatio (ratio),
// e.g. "1:160", "1:87.1".
std::string writeScale(double ratio);

// Reads a scale: "R", "1:R" or "1/R" (measure::ratioDigits), R read as
// measure::readNumber reads the plain notation (and, with decimalComma,
// also with a decimal comma: "1:87,1"). Gives R when it lies from
// measure::kMinRatio to measure::kMaxRatio (both included), nothing otherwise
// ("", "1:", "1:0", "2:3", "1:1e6", "abc").
std::optional<double> parseScale(std::string_view text, bool decimalComma = false) noexcept;

// A number typed under typedIn as the file writes it: the text unchanged when
// it reads the same in the plain notation (the same double, sign of zero
// included, or no number in either: "12 ft" stays, but "0,0" under a decimal
// comma, no number in the plain notation, gives "0"), otherwise the shortest
// plain text that reads back to the double typedIn gives ("25,4" under a
// decimal comma gives "25.4", "1.016" under a period for groups "1016"; an
// infinity "1e999" or "-1e999").
std::string portableNumber(std::string_view typed, const measure::NumberFormat& typedIn);

// A number from a file, in the plain notation, as the user types it under
// `local`: the text unchanged when it reads the same there (the same double,
// sign of zero included, or no number in either), otherwise its shortest
// digits with local's decimal separator ("25.4" is "25,4" where the decimal
// is a comma, and "0.0", no number there, is "0"). So
// portableNumber(localNumber(t, local), local) reads as t does.
std::string localNumber(std::string_view plain, const measure::NumberFormat& local);

// What a reader gives: the whole sheet, or a fault and no sheet; a file in
// error changes nothing.
struct ReadResult {
    std::optional<Sheet> sheet;
    // What is wrong (englishMessage words it in English), with the physical
    // line (1-based; the header is line 1) where the fault is, or where a
    // record or an unclosed quoted field starts; none when sheet holds a
    // value.
    std::optional<Fault> fault;
    // The dialect the file is in (detail::RowReader::dialect), to save it
    // back in; the comma dialect for a file in error.
    Dialect dialect;
    // The file's words for its columns and sources, to save it back in
    // (detail::RowReader::headings); a name the file did not give is empty.
    Headings headings;
    // readSheetFile's file as it was read: its size, time and identity as
    // they stood before the first byte was read, and the digest of the
    // bytes read.
    FileStamp stamp;
};

// Reads a sheet file's bytes into a sheet whose notation is `notation`.
// fileName only names the file in errors. defaultRatio (from
// measure::kMinRatio to measure::kMaxRatio) is the sheet's ratio when no row
// gives a scale. More than maxLines lines is an error; the window passes
// kMaxLines, a batch conversion may pass SIZE_MAX. Each line keeps its
// source (the named one, or the first filled numeric cell), the source's
// text and its partner's, and its note; the file's other numbers are
// dropped, since showLine derives them again. The typed texts are read in
// the file's dialect and written in `notation` here, once: "25,4" from a
// file with a decimal comma is "25.4" in the plain notation, and "25.4" from
// a comma file is "25,4" in a German one (as localNumber writes them).
//
// Errors: an empty file, a header column with an unknown name or one named
// twice, text that is not UTF-8, a quoted field never closed, a row with
// more cells than the header, a Source naming no numeric column or an empty
// one, a source or partner that is not a number, a length beyond the range
// of a double, a Scale out of range or unreadable, two rows giving different
// scales, more than maxLines lines, a header of numbers, and a number that
// reads both ways ("1.250") in a file separated by semicolons or tabs that
// shows no decimal comma, where the notation's decimal sign is not a period
// (with a period, it reads as one: detail::RowReader::setUnsettledAsPeriod).
ReadResult readSheet(std::string_view bytes, std::string_view fileName, double defaultRatio,
                     const measure::NumberFormat& notation, std::size_t maxLines = kMaxLines);

// What a reading that runs apart from the window is told and tells: stop
// ends it early, before the next row; bytesRead counts the bytes read so far.
struct ReadControl {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> bytesRead{0};
};

// The most text (typed lengths and notes) the lines of a sheet read from a
// file may keep, 16 MiB: more is an error (Fault::Kind::SheetTooLarge), so
// that no file makes the window hold more than a sheet could ever need.
inline constexpr std::size_t kMaxSheetText = std::size_t{16} << 20;

// The same from a file; path names it in errors, as given. A file that cannot
// be opened gives a CannotBeOpened fault, and so does a name that is not a
// regular file (a FIFO, a device, a socket, a folder), refused before a byte
// is read and without waiting on it (detail::openInput). A record longer than
// kMaxRecord (csv.h) is an error, so that no file makes the reader hold more
// than a few MiB beyond the sheet it gives.
// With a control, a reading stopped by it gives neither a sheet nor a fault.
ReadResult readSheetFile(const std::string& path, double defaultRatio,
                         const measure::NumberFormat& notation, std::size_t maxLines = kMaxLines,
                         ReadControl* control = nullptr);

// The file's bytes for a sheet, its typed texts read in sheet.notation, in
// the dialect given (as detail::RowWriter writes it: with a decimal comma,
// every number takes it). Each line is written as showLine shows it once its
// typed texts (the source, and its partner for feet or inches) have gone
// through portableNumber; so results always agree with the source, and for a
// sheet with no unwritableFault, writeSheet(readSheet(writeSheet(s, d), n),
// d) gives the same bytes as writeSheet(s, d) whatever the notation n read
// into, and reading gives d back (unless no number in the file shows a
// decimal sign). Where the dialect and sheet.notation both take a decimal
// comma, a typed text that the file reads as the notation does ("1.250,5",
// "12 500,5", "0,0") is written as typed instead, and reading it back in that
// notation gives the same text. A line whose source box is empty (for feet or
// inches, with its partner) is written as a line without a length. Lines
// after the last one that holds anything (a length or a text) are not
// written.
//
// The header names the fields, and the Source cells the sources, in
// `headings`' words (the writer's own English names where it has none), so
// a file read with readSheet and saved with its headings keeps its names.
std::string writeSheet(const Sheet& sheet, const Dialect& dialect, const Headings& headings = {});

// The sheet as Copy Sheet puts it on the clipboard: the same rows as
// writeSheet writes, between tabs, every number with the decimal sign of
// sheet.notation (a decimal comma where it takes one), and each typed text
// exactly as it was typed, so that a paste under a heading with Source
// (SheetModel::pasted) or readSheet in the same notation gives the same
// lines back, typed text for typed text. Only a typed number that a reader
// would read otherwise is written without its groups, with the notation's
// decimal sign: "1,250" where commas group (between tabs a comma reads as a
// decimal comma), "0.250" where points do (a group never starts with 0). The
// header is `headings`' names (the window gives its captions), the Source
// cells its sources (or names).
std::string writeSheetText(const Sheet& sheet, const Headings& headings);

// Why the file of the sheet could not be read back: the first line whose
// typed length is not a number in sheet.notation, or converts beyond the
// range of a double at the sheet's scale, as a reader would find it: a
// NotANumber or TooLarge fault whose line is the sheet's line (from 1) and
// whose file is empty (on line 4, "Feet is '5-6', not a number"). None when
// every line can be written. A line whose source box is empty is no such
// line: it is written without a length.
std::optional<Fault> unwritableFault(const Sheet& sheet);

// Writes writeSheet's bytes to path as detail::ReplacingFile does (save.h):
// through a temporary file that replaces path only once complete, so that on
// any failure path is left as it was. Writes nothing for a sheet with an
// unwritableFault, and gives that fault. Otherwise gives none on success, or
// why the file could not be written: a NotARegularFile or SystemError fault
// naming path (detail::printable).
// On success, `written`, when given, receives the stamp of the file saved.
std::optional<Fault> saveSheetFile(const std::string& path, const Sheet& sheet,
                                   const Dialect& dialect, const Headings& headings = {},
                                   FileStamp* written = nullptr);

}  // namespace sheet
