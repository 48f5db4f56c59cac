// The pieces that the sheet reader, the sheet writer and the batch conversion
// share: rows of a sheet file read one at a time, and rows written one at a
// time. Nothing here holds more than one row.
#pragma once

#include "sheet/csv.h"
#include "sheet/dialect.h"
#include "sheet/fault.h"
#include "sheet/line.h"
#include "sheet/sheet.h"

#include "measure/measure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet::detail {

// A line as texts held elsewhere: a row of a file in the reader's buffer, or
// the typed texts of a Line (its other boxes empty).
struct RowView {
    std::array<std::string_view, kColumnCount> text;
    std::optional<MeasureColumn> source;
    // The numbers of the source and of its partner (0 for none) when a reader
    // has read them already, in the notation the row converts in, and the
    // line converted from them at 1:ratio when the reader knew the ratio, so
    // that converting the row reads no text and converts no number twice.
    struct Numbers {
        double source, partner;
        std::optional<measure::LineValues> converted;
        double ratio;
    };
    std::optional<Numbers> numbers;
    // The typed texts are already as the file's dialect writes them (a
    // German "1.250,5" in a file of decimal commas): written as they stand.
    bool typedAsWritten = false;
    // The row's Source cell as its file has it, when it names the source:
    // a writer writes it as it stands rather than its own word.
    std::string_view sourceCell = {};
};

RowView viewOf(const Line& line) noexcept;

// The source the row names, or else its first filled numeric box (one that
// holds more than blanks); Label counts as none.
std::optional<MeasureColumn> sourceOf(const RowView& row) noexcept;

// Converts a row from source (as sourceOf gives it) at the scale 1:ratio, its
// numbers read in typedIn, and hands the texts of the six boxes, left to
// right, to emit(column, text, typed): typed when the text is the row's own
// (the source, its partner when it is feet or inches, Label), otherwise a
// converted length written as Round3Dec and writeFeetInches write it, or an
// empty text for the numeric boxes of a row with no source. Converted texts
// are digits, "-", "." or "inf"/"nan", and never need quotes in a file.
// Gives the converted numbers, or none without a source.
//
// This is the one conversion of a line: the window's boxes, the sheet file
// and the batch conversion all show what it gives.
template <class Emit>
std::optional<measure::LineValues> convertRow(const RowView& row,
                                              std::optional<MeasureColumn> source, double ratio,
                                              const measure::NumberFormat& typedIn, Emit&& emit) {
    const auto text = [&row](MeasureColumn column) { return row.text[indexOf(column)]; };
    const auto read = [&](MeasureColumn column) {
        if (row.numbers) return column == *source ? row.numbers->source : row.numbers->partner;
        return measure::readMeasure(text(column), typedIn);
    };
    const measure::LineValues* const converted =
        row.numbers && row.numbers->converted && row.numbers->ratio == ratio
            ? &*row.numbers->converted
            : nullptr;
    std::optional<measure::LineValues> result;
    if (!source) {
        for (const MeasureColumn column : kNumericColumns) emit(column, std::string_view(), false);
    } else if (isFeetOrInches(*source)) {
        const measure::LineValues values =
            converted != nullptr ? *converted
                                 : measure::lineFromFeetInches(read(MeasureColumn::Feet),
                                                               read(MeasureColumn::Inches), ratio);
        // All written before any goes out: a text read back right after it was
        // written waits for the stores that wrote it.
        const measure::Round3Text mm(values.mm);
        const measure::Round3Text modelMM(values.nScaleM);
        const measure::Round3Text modelInches(values.nScaleI);
        emit(MeasureColumn::Feet, text(MeasureColumn::Feet), true);
        emit(MeasureColumn::Inches, text(MeasureColumn::Inches), true);
        emit(MeasureColumn::MM, mm, false);
        emit(MeasureColumn::NScaleM, modelMM, false);
        emit(MeasureColumn::NScaleI, modelInches, false);
        result = values;
    } else {
        const double typed = read(*source);
        const measure::LineValues values =
            converted != nullptr ? *converted : lineFromTyped(*source, typed, ratio);
        const measure::FeetInchesDigits feetInches =
            measure::feetInchesDigits(values.feet, values.inches);
        // The two lengths other than the source, left to right, likewise
        // written before any text goes out.
        const measure::Round3Text first(*source == MeasureColumn::MM ? values.nScaleM : values.mm);
        const measure::Round3Text second(*source == MeasureColumn::NScaleI ? values.nScaleM
                                                                           : values.nScaleI);
        emit(MeasureColumn::Feet, feetInches.feet, false);
        emit(MeasureColumn::Inches, feetInches.inches, false);
        const std::string_view written[] = {first, second};
        std::size_t next = 0;
        for (const MeasureColumn column :
             {MeasureColumn::MM, MeasureColumn::NScaleM, MeasureColumn::NScaleI}) {
            if (column == *source)
                emit(column, text(column), true);
            else
                emit(column, written[next++], false);
        }
        result = values;
    }
    emit(MeasureColumn::Label, text(MeasureColumn::Label), true);
    return result;
}

// Whether a row holds the length its source names: the source's cell holds
// more than blanks, or, for feet or inches, its partner's does.
bool holdsLength(const RowView& row, MeasureColumn source) noexcept;

// What keeps a row's length from converting.
struct LengthProblem {
    enum class Kind {
        NotANumber,  // the text is not a number in the notation
        TooLarge,    // the number, or a length converted from it, is beyond a double
    };
    Kind kind;
    MeasureColumn column;  // the box at fault: the source, or its partner
};

// Checks a row's length from source (which holdsLength): the source's text,
// and for feet or inches its partner's unless that holds only blanks (it
// counts as 0), must be numbers in `format` (or, with orPlain, in the plain
// notation when they are none in `format`), and every converted length at
// 1:ratio, when a ratio is given, finite. Gives the first problem, looking
// at the source before its partner. Without a problem, gives the numbers
// read in `numbers`, when that is not null.
std::optional<LengthProblem> checkLength(const RowView& row, MeasureColumn source,
                                         std::optional<double> ratio,
                                         const measure::NumberFormat& format,
                                         RowView::Numbers* numbers = nullptr, bool orPlain = false);

// What the problem says of the row: "Millimetres is '3/4', not a number",
// "Feet is '1e309', too large to convert".
std::string describe(const LengthProblem& problem, const RowView& row);
// The same as a fault of the file at the line.
Fault faultOf(const LengthProblem& problem, const RowView& row, std::string file, std::size_t line);

// The decimal comma's notation: "25,4", no group separator.
const measure::NumberFormat& decimalCommaFormat() noexcept;

// How a number of a file separated by ';' or tabs reads. Such a file is
// written by a spreadsheet that may take a decimal comma and a point between
// thousands in groups of three ("24.350,50", "1.234.567,8"), or a decimal
// point and no groups ("25.4"). A text with a comma reads with a decimal
// comma, its points grouping thousands. A text of points alone that reads
// both ways to different numbers ("1.250": 1.25 or 1250) reads with the
// points grouping thousands when the file's numbers take a decimal comma
// (decimalComma), and is ambiguous otherwise; one that reads one way only
// reads that way ("25.4", "1.234.567"). No group starts with a 0 ("0.250"
// is 0.25).
struct SpreadsheetNumber {
    bool number = false;     // it reads as a number
    bool grouped = false;    // ... with a decimal comma or points between thousands
    bool ambiguous = false;  // ... and just as well with a decimal point
};
SpreadsheetNumber readSpreadsheetNumber(std::string_view text, bool decimalComma) noexcept;
// The text of a number read with a decimal comma or groups in the plain
// notation: the points and spaces between groups dropped, blanks around it
// too, and the comma made a point ("24.350,50" gives "24350.50", the same
// double, and "12 500,5" with any of measure::kGroupSpaces "12500.5").
std::string plainOfGrouped(std::string_view text);
// An ambiguous text (readSpreadsheetNumber) as a decimal point reads it
// ("1.25" for "1.250", "1" for "1.000") and as points between thousands read
// it ("1250", "1000").
std::string withDecimalPoint(std::string_view text);
std::string withThousands(std::string_view text);

// A text from a file or from the user as a message quotes it: in single
// quotes, every control character written as an escape ("\x1b", "\u009b"),
// and cut after 60 characters with "…", so that no text can take over a
// terminal or a window, or make a message of megabytes.
std::string quoted(std::string_view text);
// The same without the quotes and the cut, for a file's name: also any byte
// that is not part of UTF-8 is escaped ("\xe9").
std::string printable(std::string_view text);

class RowReader {
public:
    // Errors name the file as fileName; more than maxLines rows after the
    // header is an error. defaultRatio is the scale of a file without a
    // Scale column, or with one that no row fills.
    RowReader(CsvReader& csv, std::string_view fileName, std::size_t maxLines, double defaultRatio);

    // The ratio every row converts at, when it is known before the rows are
    // read (a first reading of the file found it).
    void setRatio(double ratio) noexcept { known_ = ratio; }
    // The ratio the rows convert at, as far as the rows read so far tell it:
    // the one given to setRatio, or else the file's Scale, or the default
    // when the file has no Scale column. None while a Scale column may still
    // give one.
    std::optional<double> ratio() const noexcept;

    // Finds the file's separator and reads the header row. The separator is
    // the one of ',', ';' and tab that splits the header into the most
    // known column names, the first of them on a tie (a lone name is a comma
    // file); when none names a column, the one that splits it into the most
    // numbers, then the most cells. False, with fault() set, when there is
    // no header, it starts with a number, or it names a column that does
    // not exist or one twice.
    //
    // A column is known by any name the sheet's words give it
    // (words.h fieldNamed): in any language and case, the window's captions
    // and Copy Sheet's headings ("milimeters", "NScale inches", "Spur N
    // Zoll") among them. A Source cell takes the same names.
    bool readHeader();
    bool hasScaleColumn() const noexcept { return fieldCell_[kScale] != kAbsent; }

    enum class Status { Line, End, Error };

    // Reads the next row: the six texts as the file holds them, valid until
    // the next call, and its source (the one its Source cell names, or its
    // first filled numeric cell), or none; convertRow does the rest. Checks
    // the row's Scale against the earlier rows', and its length with
    // checkLength, at ratio() when that is known: in the plain notation, and
    // in a file separated by ';' or tabs as readSpreadsheetNumber reads it
    // ("25,4", "24.350,50"; the scale "1:87,1"), the row's length then given
    // in the plain notation ("25.4", "24350.50"). A Source naming a length
    // that the row does not hold is an error too, and so is an ambiguous
    // number ("1.250") in a file where no decimal comma shows: at its row,
    // once the file's numbers are known to take a period, or at the end.
    // After End or Error, gives the same again.
    Status next(RowView& row);

    // The file's dialect as far as the rows read so far tell it. The
    // separator is known once the header is read. With ',' numbers take a
    // period. With ';' or tab, they take a decimal comma when any number
    // the file has shown in a numeric column or its Scale holds one; when
    // none does, they take a period if one has shown a period, and
    // otherwise a comma with ';' (the separator of the spreadsheets that
    // write one) and a period with tab.
    Dialect dialect() const noexcept;
    // Tells the reader whether the file's numbers take a decimal comma, as
    // an earlier reading of the whole file found (dialect()), before the
    // first row is read.
    void setDecimalComma(bool decimalComma) noexcept {
        sawComma_ = decimalComma;
        periodKnown_ = !decimalComma;
    }
    // Reads a number that reads both ways ("1.250": 1.25 or 1250) in a file
    // whose numbers show no decimal comma with a period, as the user's own
    // numbers take one, rather than calling it ambiguous. Until the file's
    // numbers are known to take a period (setDecimalComma, or the end of a
    // file without a decimal comma), such a number reads as thousands, and
    // rowUndecided(column) tells of the row's source or partner that read
    // so: when no decimal comma has shown by the end, its fileText reads
    // with a period instead.
    void setUnsettledAsPeriod(bool asPeriod) noexcept { unsettledAsPeriod_ = asPeriod; }
    // Gives the rows of a file whose numbers take a decimal comma with their
    // typed texts as the file holds them ("1.250,5"), their numbers read
    // (RowView::numbers) and RowView::typedAsWritten set, for a writer in
    // the same dialect; otherwise a row's length comes in the plain notation.
    void setKeepFileText(bool keep) noexcept { keepFileText_ = keep; }
    bool rowUndecided(MeasureColumn column) const noexcept {
        return (rowUndecided_[0] && undecidedColumns_[0] == column) ||
               (rowUndecided_[1] && undecidedColumns_[1] == column);
    }
    // The last row's cell of a column as the file holds it, before
    // next() put its number in the plain notation; valid until the next call.
    std::string_view fileText(MeasureColumn column) const noexcept;

    // Whether no later row can change dialect(): in a file separated by ';'
    // or tabs, once a decimal comma has shown.
    bool dialectSettled() const noexcept { return !mayTakeDecimalComma() || sawComma_; }
    // Whether the file's numbers may take a decimal comma.
    bool mayTakeDecimalComma() const noexcept { return csv_.separator() != ','; }
    // The line the last row read starts on.
    std::size_t line() const noexcept { return csv_.recordLine(); }

    // The file's words: its header's names, from readHeader, and the first
    // name each Source cell read so far gave a column.
    const Headings& headings() const noexcept { return headings_; }

    // The scale the rows read so far give, if any did.
    std::optional<double> scale() const noexcept { return scale_; }
    // What is wrong, after Error (englishMessage: "<file>:<line>: <what is
    // wrong>").
    const Fault& fault() const noexcept { return fault_; }

private:
    static constexpr std::size_t kSource = kColumnCount, kScale = kColumnCount + 1;
    static constexpr std::size_t kFields = kColumnCount + 2;
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    // ratio(), as the member that holds it, or null: what each row reads,
    // without an optional put together in memory and read back.
    const double* ratioHeld() const noexcept {
        if (known_) return &*known_;
        if (scale_) return &*scale_;
        if (!hasScaleColumn()) return &defaultRatio_;
        return nullptr;
    }
    bool fail(std::size_t line, Fault::Kind kind, std::vector<std::string> args = {});
    bool failFromCsv();
    void chooseSeparator();
    // Looks at a numeric or Scale cell for the decimal sign it shows.
    void noteDecimalSign(std::string_view cell);
    // Puts the row's length (its source, and its partner for feet or
    // inches) in the plain notation, as readSpreadsheetNumber reads it. An
    // ambiguous number is an error when the file's numbers are known to take
    // a period, and otherwise waits: a later decimal comma settles it.
    bool takePlainLength(RowView& row, std::size_t line);
    // What a Source cell says: nothing (it is blank), or a name, which is
    // that of a numeric column or of none.
    struct SourceSaid {
        bool blank = true;
        bool known = false;  // the name is a numeric column's: column
        MeasureColumn column = MeasureColumn::Feet;
    };
    // What a Source cell says, the first name it gives a column noted in
    // headings_. A file's Source cells repeat a few texts: those are looked
    // up in the words once each, as they stand, blanks and all.
    SourceSaid sourceNamed(std::string_view cell);
    static constexpr std::size_t kSourceNamesKept = 16;

    CsvReader& csv_;
    std::string fileName_;
    std::size_t maxLines_;
    double defaultRatio_;
    std::optional<double> known_;
    std::size_t lines_ = 0;
    std::size_t headerCells_ = 0;
    std::array<std::size_t, kFields> fieldCell_;  // the cell of each field, or kAbsent
    std::vector<std::string_view> cells_;
    std::size_t rowCells_ = 0;  // the cells of the last row read
    Headings headings_;
    std::optional<double> scale_;
    std::string scaleText_;  // the last Scale cell read, not to read it again
    std::size_t scaleLine_ = 0;
    bool failed_ = false;
    Fault fault_;
    // Whether a number with a decimal comma has shown, and one with a period.
    bool sawComma_ = false;
    bool sawPeriod_ = false;
    // Set when the file's numbers are known to take a period (setDecimalComma).
    bool periodKnown_ = false;
    // The first ambiguous number, an error unless a decimal comma shows.
    std::optional<Fault> undecided_;
    bool unsettledAsPeriod_ = false;
    bool keepFileText_ = false;
    // Which of the last row's source and partner (in that order) waited.
    std::array<bool, 2> rowUndecided_{};
    std::array<MeasureColumn, 2> undecidedColumns_{};
    // The row's length in the plain notation, where the file's text differs.
    std::array<std::string, 2> plain_;
    std::vector<std::pair<std::string, SourceSaid>> sourceNames_;
    // For each length modulo 16, the text of sourceNames_ of that length
    // found last: 1 + its index, or 0 for none. A row's Source cell is then
    // most often compared with one text only.
    std::array<unsigned char, 16> bySize_{};
};

// Bytes appended one text at a time, for a writer that produces many short
// texts: an append is inline (forced: a writer that appends a dozen texts a
// row would otherwise get calls, each costing about as much as its copy),
// and a text of up to 16 bytes is copied without a call. Holds what was
// appended until clear() or take(); grows as needed.
class TextBuffer {
public:
    explicit TextBuffer(std::size_t capacity = 256) : bytes_(capacity, '\0') {}
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    [[gnu::always_inline]] void append(std::string_view text) {
        if (text.size() > bytes_.size() - size_) grow(text.size());
        copy(bytes_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
    [[gnu::always_inline]] void append(char c) {
        if (size_ == bytes_.size()) grow(1);
        bytes_[size_++] = c;
    }
    // The text, then the character.
    [[gnu::always_inline]] void append(std::string_view text, char then) {
        if (text.size() >= bytes_.size() - size_) grow(text.size() + 1);
        char* const to = bytes_.data() + size_;
        copy(to, text.data(), text.size());
        to[text.size()] = then;
        size_ += text.size() + 1;
    }

    std::size_t size() const noexcept { return size_; }
    std::string_view view() const noexcept { return {bytes_.data(), size_}; }
    void clear() noexcept { size_ = 0; }
    // What was appended; the buffer is empty after it.
    std::string take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

private:
    // Two loads and two stores of 4, 8 or 16 bytes that overlap in the
    // middle, or up to three of single bytes, for a short text; memcpy for a
    // long one.
    [[gnu::always_inline]] static void copy(char* to, const char* from, std::size_t size) noexcept {
        if (size > 32) {
            std::memcpy(to, from, size);
        } else if (size > 16) {
            std::array<char, 16> head, tail;
            std::memcpy(head.data(), from, 16);
            std::memcpy(tail.data(), from + size - 16, 16);
            std::memcpy(to, head.data(), 16);
            std::memcpy(to + size - 16, tail.data(), 16);
        } else if (size >= 8) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + size - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + size - 8, &tail, 8);
        } else if (size >= 4) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + size - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + size - 4, &tail, 4);
        } else if (size > 0) {
            to[0] = from[0];
            to[size / 2] = from[size / 2];
            to[size - 1] = from[size - 1];
        }
    }
    void grow(std::size_t more);

    std::string bytes_;  // [0, size_) appended, the rest room to append
    std::size_t size_ = 0;
};

// Appends rows of a sheet file in a dialect. The scale goes on every row; a
// blank line (no source, no text) is held back and written only when a line
// that holds something follows, so the lines after the last such one are
// never written.
//
// A cell is quoted when it holds the separator, a quote, CR or LF. Between
// semicolons or tabs, without a decimal comma, a typed length that would read
// both ways (readSpreadsheetNumber: "1.250") takes a fourth decimal
// ("1.2500"), the same double. With a
// decimal comma (which a ',' separator leaves out), every number is written
// with it: the converted lengths, the scale ("1:87,1"), and a typed length
// that is a number in the plain notation ("25.4" as "25,4"; one with a
// decimal comma already stays).
class RowWriter {
public:
    // Writes in `dialect`, the header and Source cells in `headings`' words.
    // With typedIn, the rows' typed texts are in that notation (a sheet's,
    // the user's) and are written exactly as they stand, quoted where they
    // need it, as Copy Sheet gives them to a spreadsheet in the same
    // language; the converted lengths take the dialect's decimal sign.
    explicit RowWriter(double ratio, Dialect dialect = {}, const Headings& headings = {},
                       const measure::NumberFormat* typedIn = nullptr);
    static void appendHeader(TextBuffer& out, char separator = ',', const Headings& headings = {});
    // Appends the row converted by convertRow at the writer's ratio.
    void append(TextBuffer& out, const RowView& row);

private:
    // Appends a typed text and the separator: a number typed in the plain
    // notation respelled for the dialect, quoted where it needs to be.
    void appendTyped(TextBuffer& out, std::string_view text, bool number);
    // A typed number as the dialect writes it (respell_): given a fourth
    // decimal or a decimal comma where it needs one, in typed_; otherwise
    // the text itself.
    std::string_view respelled(std::string_view text);

    double ratio_;
    const measure::NumberFormat* typedIn_;
    char separator_;
    bool decimalComma_;
    // Whether a typed number may need respelling: not in a comma file.
    bool respell_;
    const std::array<bool, 256>* quote_;  // the bytes that make a cell quoted
    std::string typed_;                   // a typed number given a decimal comma
    // What follows the six boxes: the Source cell, the Scale cell and the line
    // end, for each source (at its column's index) and for none (at
    // Information's).
    std::array<std::string, kColumnCount> ends_;
    std::array<std::string, kColumnCount - 1> sources_;  // each Source word, unquoted
    std::string scaleEnd_;  // the separator, the Scale cell and the line end
    std::string blank_;     // a blank line
    std::size_t blanksHeld_ = 0;
};

}  // namespace sheet::detail
