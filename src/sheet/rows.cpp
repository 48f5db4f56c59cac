#include "sheet/rows.h"

#include "sheet/words.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <compare>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace sheet::detail {
namespace {

// Numbers in a file are in the plain notation, and where the file may take
// a decimal comma, in that one as well.
const measure::NumberFormat kPlain;
const measure::NumberFormat kDecimalComma{",", ""};
const measure::NumberFormat kGroupedDecimalComma{",", "."};
// French spreadsheets group with a space (U+00A0, U+202F or a plain one).
const measure::NumberFormat kSpacedDecimalComma{",", "\u00A0"};

// The field a header's name stands for, or kFields for none.
std::size_t fieldIndexNamed(std::string_view name) {
    const std::optional<Field> field = fieldNamed(name);
    return field ? indexOf(*field) : Headings::kFields;
}

// Reads a number of a file that may take a decimal comma: in that notation,
// or else the plain one.
std::optional<double> readEither(std::string_view text) noexcept {
    if (const std::optional<double> number = measure::readNumber(text, kDecimalComma))
        return number;
    return measure::readNumber(text);
}

// Whether two texts of a cell or so are the same: compared inline, eight
// bytes at a time, then four, then a byte at a time, as each row compares
// its Source and Scale cells with those of the rows before (and the writer
// its Source cell with its own word), where a call to memcmp costs more than
// the few bytes.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) noexcept {
    const std::size_t size = a.size();
    if (b.size() != size) return false;
    std::size_t i = 0;
    for (; size - i >= 8; i += 8)
        if (std::memcmp(a.data() + i, b.data() + i, 8) != 0) return false;
    if (size - i >= 4) {
        if (std::memcmp(a.data() + i, b.data() + i, 4) != 0) return false;
        i += 4;
    }
    for (; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

bool isFilled(std::string_view text) noexcept {
    for (const char c : text)
        if (!isBlank(c)) return true;
    return false;
}

constexpr std::array<bool, 256> quoteBytes(char separator) {
    std::array<bool, 256> quote{};
    quote[static_cast<unsigned char>(separator)] = quote['"'] = quote['\r'] = quote['\n'] = true;
    return quote;
}
constexpr std::array<bool, 256> kCommaQuotes = quoteBytes(',');
constexpr std::array<bool, 256> kSemicolonQuotes = quoteBytes(';');
constexpr std::array<bool, 256> kTabQuotes = quoteBytes('\t');

// Whether a field is quoted in the file: when it holds the separator, a
// quote, CR or LF (the bytes marked in `quotes`).
bool needsQuotes(std::string_view field, const std::array<bool, 256>& quotes) noexcept {
    bool quote = false;
    for (const char c : field) quote |= quotes[static_cast<unsigned char>(c)];
    return quote;
}

void appendQuoted(TextBuffer& out, std::string_view field) {
    out.append('"');
    for (const char c : field) {
        if (c == '"') out.append('"');
        out.append(c);
    }
    out.append('"');
}

// A cell as the file holds it, quoted where it needs to be.
std::string cellText(std::string_view field, char separator) {
    const std::array<bool, 256>& quotes = separator == ';'    ? kSemicolonQuotes
                                          : separator == '\t' ? kTabQuotes
                                                              : kCommaQuotes;
    if (!needsQuotes(field, quotes)) return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Appends text with its control characters escaped and any byte that is not
// part of UTF-8 too, up to `characters` characters; gives whether all of it
// went in.
bool appendPrintable(std::string& out, std::string_view text, std::size_t characters) {
    constexpr char kDigits[] = "0123456789abcdef";
    const auto escape = [&](std::string_view prefix, unsigned value) {
        out += prefix;
        out += kDigits[(value >> 4) & 0xF];
        out += kDigits[value & 0xF];
    };
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < characters; ++taken) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            escape("\\x", byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += text[i++];
            continue;
        }
        std::size_t length = byte >= 0xC2 && byte < 0xE0   ? 2
                             : byte >= 0xE0 && byte < 0xF0 ? 3
                             : byte >= 0xF0 && byte < 0xF5 ? 4
                                                           : 0;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = k < text.size() - i ? static_cast<unsigned char>(text[i + k]) : 0;
            if ((next & 0xC0) != 0x80) length = 0;
        }
        if (length == 0) {
            escape("\\x", byte);
            ++i;
            continue;
        }
        // U+0080 to U+009F, the C1 controls, are control characters too.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (byte == 0xC2 && second < 0xA0)
            escape("\\u00", second);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return i == text.size();
}

// A text as a message shows it: escaped, and cut after 60 characters.
std::string shortened(std::string_view text) {
    std::string result;
    if (!appendPrintable(result, text, 60)) result += "…";
    return result;
}

}  // namespace

std::string quoted(std::string_view text) {
    return '\'' + shortened(text) + '\'';
}

const measure::NumberFormat& decimalCommaFormat() noexcept {
    return kDecimalComma;
}

SpreadsheetNumber readSpreadsheetNumber(std::string_view text, bool decimalComma) noexcept {
    const bool comma = text.find(',') != std::string_view::npos;
    const std::optional<double> plain = comma ? std::nullopt : measure::readNumber(text);
    const std::string_view number = trimmed(text);
    const std::size_t firstDigit = number.find_first_not_of("+-");
    const bool zeroGroup = number.find('.') != std::string_view::npos &&
                           firstDigit < number.size() && number[firstDigit] == '0' &&
                           firstDigit + 1 < number.size() && number[firstDigit + 1] != ',';
    const std::optional<double> grouped =
        zeroGroup ? std::nullopt : measure::readNumber(text, kGroupedDecimalComma);
    if (plain && grouped && *plain != *grouped) return {true, true, !decimalComma};
    if (plain) return {true, false, false};
    if (grouped) return {true, true, false};
    if (number.find_first_of(" \xC2\xE2") != std::string_view::npos &&
        measure::readNumber(number, kSpacedDecimalComma))
        return {true, true, false};
    return {};
}

std::string plainOfGrouped(std::string_view text) {
    text = trimmed(text);
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') {
            plain += '.';
            continue;
        }
        if (c == '.' || c == ' ') continue;
        bool space = false;
        for (const std::string_view group : measure::kGroupSpaces) {
            if (group.size() > 1 && text.substr(i).starts_with(group)) {
                i += group.size() - 1;
                space = true;
                break;
            }
        }
        if (!space) plain += c;
    }
    return plain;
}

std::string withDecimalPoint(std::string_view text) {
    std::string number(trimmed(text));
    if (number.find_first_of("eE") != std::string::npos) return number;
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
    return number;
}

std::string withThousands(std::string_view text) {
    return plainOfGrouped(trimmed(text));
}

std::string printable(std::string_view text) {
    std::string result;
    appendPrintable(result, text, text.size());
    return result;
}

namespace {

// holdsLength, inlined where the reader and the writer ask it of every row.
[[gnu::always_inline]] inline bool lengthHeld(const RowView& row, MeasureColumn source) noexcept {
    if (source == MeasureColumn::Label) return false;
    if (isFilled(row.text[indexOf(source)])) return true;
    return isFeetOrInches(source) && isFilled(row.text[indexOf(partnerOf(source))]);
}

}  // namespace

bool holdsLength(const RowView& row, MeasureColumn source) noexcept {
    return lengthHeld(row, source);
}

namespace {

// checkLength, for the reader's every row: the ratio as a pointer (null for
// none), and the problem, if any, put in *problem, with false. Small
// optionals passed and returned by value are put together byte by byte in
// memory and read back whole, which stalls the loads that read them.
bool lengthChecks(const RowView& row, MeasureColumn source, const double* ratio,
                  const measure::NumberFormat& format, RowView::Numbers* numbers, bool orPlain,
                  LengthProblem* problem) noexcept {
    using Kind = LengthProblem::Kind;
    bool found = false;  // a problem
    const auto read = [&](MeasureColumn column) -> double {
        const std::string_view text = row.text[indexOf(column)];
        // An empty partner counts as 0, as an empty box does.
        if (column != source && !isFilled(text)) return 0;
        std::optional<double> number = measure::readNumber(text, format);
        if (!number && orPlain) number = measure::readNumber(text);
        if (!number) {
            if (!found) *problem = LengthProblem{Kind::NotANumber, column};
            found = true;
            return 0;
        }
        if (!std::isfinite(*number) && !found) {
            *problem = LengthProblem{Kind::TooLarge, column};
            found = true;
        }
        return *number;
    };
    // An emptied source box (its partner filled) counts as 0 too.
    const bool sourceFilled = isFilled(row.text[indexOf(source)]);
    const double typed = sourceFilled ? read(source) : 0;
    if (!isFeetOrInches(source)) {
        if (numbers != nullptr) *numbers = {typed, 0, std::nullopt, 0};
        if (found || ratio == nullptr) return !found;
        const measure::LineValues values = lineFromTyped(source, typed, *ratio);
        if (!std::isfinite(values.feet) || !std::isfinite(values.inches) ||
            !std::isfinite(values.mm) || !std::isfinite(values.nScaleM) ||
            !std::isfinite(values.nScaleI)) {
            *problem = LengthProblem{Kind::TooLarge, source};
            return false;
        }
        if (numbers != nullptr) {
            numbers->converted = values;
            numbers->ratio = *ratio;
        }
        return true;
    }
    const MeasureColumn partner = partnerOf(source);
    const double other = read(partner);
    if (numbers != nullptr) *numbers = {typed, other, std::nullopt, 0};
    if (found || ratio == nullptr) return !found;
    const double feet = source == MeasureColumn::Feet ? typed : other;
    const double inches = source == MeasureColumn::Feet ? other : typed;
    const measure::LineValues values = measure::lineFromFeetInches(feet, inches, *ratio);
    if (!std::isfinite(values.mm) || !std::isfinite(values.nScaleM) ||
        !std::isfinite(values.nScaleI)) {
        *problem = LengthProblem{Kind::TooLarge, sourceFilled ? source : partner};
        return false;
    }
    if (numbers != nullptr) {
        numbers->converted = values;
        numbers->ratio = *ratio;
    }
    return true;
}

}  // namespace

std::optional<LengthProblem> checkLength(const RowView& row, MeasureColumn source,
                                         std::optional<double> ratio,
                                         const measure::NumberFormat& format,
                                         RowView::Numbers* numbers, bool orPlain) {
    LengthProblem problem{};
    if (lengthChecks(row, source, ratio ? &*ratio : nullptr, format, numbers, orPlain, &problem))
        return std::nullopt;
    return problem;
}

std::string describe(const LengthProblem& problem, const RowView& row) {
    return englishWhat(faultOf(problem, row, {}, 0));
}

Fault faultOf(const LengthProblem& problem, const RowView& row, std::string file,
              std::size_t line) {
    return {problem.kind == LengthProblem::Kind::NotANumber ? Fault::Kind::NotANumber
                                                            : Fault::Kind::TooLarge,
            std::move(file),
            line,
            {std::string(columnName(problem.column)), quoted(row.text[indexOf(problem.column)])},
            fieldOf(problem.column)};
}

void TextBuffer::grow(std::size_t more) {
    bytes_.resize(std::max(bytes_.size() * 2, size_ + more));
}

RowView viewOf(const Line& line) noexcept {
    RowView row;
    for (const MeasureColumn column : kNumericColumns)
        if (const std::string* typed = line.typedText(column)) row.text[indexOf(column)] = *typed;
    row.text[indexOf(MeasureColumn::Label)] = line.note;
    row.source = line.source;
    return row;
}

std::optional<MeasureColumn> sourceOf(const RowView& row) noexcept {
    if (row.source && *row.source != MeasureColumn::Label) return row.source;
    for (const MeasureColumn column : kNumericColumns)
        if (isFilled(row.text[indexOf(column)])) return column;
    return std::nullopt;
}

// ---------------------------------------------------------------- RowReader

RowReader::RowReader(CsvReader& csv, std::string_view fileName, std::size_t maxLines,
                     double defaultRatio)
    : csv_(csv), fileName_(printable(fileName)), maxLines_(maxLines), defaultRatio_(defaultRatio) {
    fieldCell_.fill(kAbsent);
}

std::optional<double> RowReader::ratio() const noexcept {
    if (const double* const held = ratioHeld()) return *held;
    return std::nullopt;
}

Dialect RowReader::dialect() const noexcept {
    const char separator = csv_.separator();
    if (separator == ',') return {};
    return {separator, sawComma_ || (!sawPeriod_ && separator == ';')};
}

bool RowReader::fail(std::size_t line, Fault::Kind kind, std::vector<std::string> args) {
    failed_ = true;
    fault_ = {kind, fileName_, line, std::move(args)};
    return false;
}

bool RowReader::failFromCsv() {
    failed_ = true;
    fault_ = csv_.fault();
    fault_.file = fileName_;
    fault_.line = csv_.errorLine();
    return false;
}

void RowReader::chooseSeparator() {
    // How well a separator splits the header: into known names first (the
    // first separator of a tie wins, so that a stray tab after a name counts
    // among the name's blanks); for a header that names nothing, into
    // numbers (a list without its header, told as such), and then into the
    // most cells (a header of unknown names is told one name at a time).
    struct Split {
        std::size_t known = 0, numbers = 0, cells = 0;
        auto operator<=>(const Split&) const = default;
    };
    char chosen = ',';
    Split best;
    for (const char separator : {',', ';', '\t'}) {
        Split split;
        std::size_t cells = 0;
        const bool found = csv_.peekFirst(separator, [&](std::string_view name) {
            ++cells;
            const std::string_view text = trimmed(name);
            if (fieldNamed(text))
                ++split.known;
            else if (separator == ',' ? measure::readNumber(text).has_value()
                                      : readEither(text).has_value())
                ++split.numbers;
        });
        if (!found) continue;
        if (split.known == 0) split.cells = cells;
        if (split > best) {
            chosen = separator;
            best = split;
        }
    }
    csv_.setSeparator(chosen);
}

void RowReader::noteDecimalSign(std::string_view cell) {
    if (cell.find(',') != std::string_view::npos) {
        sawComma_ = sawComma_ || readSpreadsheetNumber(cell, true).number;
    } else if (!sawPeriod_ && cell.find('.') != std::string_view::npos) {
        sawPeriod_ = measure::readNumber(cell).has_value();
    }
}

bool RowReader::readHeader() {
    chooseSeparator();
    std::size_t count = 0;
    switch (csv_.next(cells_, count)) {
        case CsvReader::Status::Error:
            return failFromCsv();
        case CsvReader::Status::End:
            return fail(1, Fault::Kind::EmptyFile);
        case CsvReader::Status::Record:
            break;
    }
    headerCells_ = count;
    // A list of numbers that lacks its header would lose its first number
    // as a name and then fail on it: better to say what is missing.
    if (const std::string_view first = trimmed(cells_[0]);
        measure::readNumber(first) || (mayTakeDecimalComma() && readEither(first)))
        return fail(1, Fault::Kind::HeaderOfNumbers, {shortened(first)});
    for (std::size_t cell = 0; cell < count; ++cell) {
        const std::string_view name = trimmed(cells_[cell]);
        const std::size_t field = fieldIndexNamed(name);
        if (field == kFields) {
            if (name.empty())
                return fail(1, Fault::Kind::UnnamedColumn, {std::to_string(cell + 1)});
            return fail(1, Fault::Kind::UnknownColumn, {quoted(name)});
        }
        if (fieldCell_[field] != kAbsent) {
            fail(1, Fault::Kind::ColumnTwice,
                 {quoted(wordOf(static_cast<Field>(field), WordUse::File).english),
                  std::to_string(fieldCell_[field] + 1), std::to_string(cell + 1)});
            fault_.field = static_cast<Field>(field);
            return false;
        }
        fieldCell_[field] = cell;
        headings_.names[field] = name;
    }
    return true;
}

RowReader::Status RowReader::next(RowView& row) {
    if (failed_) return Status::Error;
    rowUndecided_ = {};
    std::size_t& count = rowCells_;
    count = 0;
    switch (csv_.next(cells_, count)) {
        case CsvReader::Status::Error:
            failFromCsv();
            return Status::Error;
        case CsvReader::Status::End:
            if (undecided_ && !sawComma_ && !unsettledAsPeriod_) {
                failed_ = true;
                fault_ = std::move(*undecided_);
                return Status::Error;
            }
            return Status::End;
        case CsvReader::Status::Record:
            break;
    }
    const std::size_t line = csv_.recordLine();
    if (++lines_ > maxLines_) {
        fail(line, Fault::Kind::TooManyLines, {std::to_string(maxLines_)});
        return Status::Error;
    }
    if (count > headerCells_) {
        fail(line, Fault::Kind::TooManyCells,
             {std::to_string(count), std::to_string(headerCells_)});
        return Status::Error;
    }
    const auto cellOf = [&](std::size_t field) {
        const std::size_t cell = fieldCell_[field];
        return cell < count ? cells_[cell] : std::string_view();
    };
    for (std::size_t column = 0; column < kColumnCount; ++column) row.text[column] = cellOf(column);

    const bool decimalComma = mayTakeDecimalComma();
    if (!dialectSettled()) {
        for (const MeasureColumn column : kNumericColumns)
            noteDecimalSign(row.text[indexOf(column)]);
        const std::string_view scale = cellOf(kScale);
        noteDecimalSign(measure::ratioDigits(scale).value_or(trimmed(scale)));
    }

    row.source.reset();
    row.sourceCell = {};
    const std::string_view sourceCell = cellOf(kSource);
    if (const SourceSaid said = sourceCell.empty() ? SourceSaid{} : sourceNamed(sourceCell);
        !said.blank) {
        row.sourceCell = sourceCell;
        if (!said.known) {
            fail(line, Fault::Kind::UnknownSource, {quoted(sourceCell)});
            return Status::Error;
        }
        row.source = said.column;
        if (!lengthHeld(row, *row.source)) {
            fail(line,
                 isFeetOrInches(*row.source) ? Fault::Kind::FeetAndInchesEmpty
                                             : Fault::Kind::SourceEmpty,
                 {std::string(columnName(*row.source))});
            fault_.field = fieldOf(*row.source);
            return Status::Error;
        }
    } else {
        row.source = sourceOf(row);
    }

    if (decimalComma && row.source && !takePlainLength(row, line)) return Status::Error;

    const std::string_view scaleText = cellOf(kScale);
    if (!sameText(scaleText, scaleText_) && !trimmed(scaleText).empty()) {
        const std::optional<double> ratio = parseScale(scaleText, decimalComma);
        if (!ratio) {
            fail(line, Fault::Kind::BadScale, {quoted(scaleText)});
            return Status::Error;
        }
        if (!scale_) {
            scale_ = ratio;
            scaleLine_ = line;
        } else if (*ratio != *scale_) {
            fail(line, Fault::Kind::TwoScales,
                 {writeScale(*ratio), writeScale(*scale_), std::to_string(scaleLine_)});
            return Status::Error;
        }
        scaleText_ = scaleText;
    }

    row.numbers.reset();
    if (row.source) {
        // The numbers go straight into the row: a copy would read them back
        // whole right after they were stored a piece at a time.
        LengthProblem problem{};
        if (!lengthChecks(row, *row.source, ratioHeld(), kPlain, &row.numbers.emplace(), false,
                          &problem)) {
            row.numbers.reset();
            fault_ = faultOf(problem, row, fileName_, line);
            failed_ = true;
            return Status::Error;
        }
        // The numbers are read: a writer in this file's dialect may write
        // the typed texts as the file has them ("1.250,5" stays).
        // Only texts read with a decimal comma or groups ("1.250,5", "25,4",
        // "575.952"): one read with a decimal point ("25.4") takes the
        // dialect's decimal comma as it is written.
        row.typedAsWritten = false;
        if (keepFileText_ && sawComma_) {
            const MeasureColumn source = *row.source;
            const auto asWritten = [this](MeasureColumn column) {
                const std::string_view text = fileText(column);
                return text.find('.') == std::string_view::npos ||
                       readSpreadsheetNumber(text, true).grouped;
            };
            if (asWritten(source) && (!isFeetOrInches(source) || asWritten(partnerOf(source)))) {
                row.text[indexOf(source)] = fileText(source);
                if (isFeetOrInches(source))
                    row.text[indexOf(partnerOf(source))] = fileText(partnerOf(source));
                row.typedAsWritten = true;
            }
        }
    }
    return Status::Line;
}

std::string_view RowReader::fileText(MeasureColumn column) const noexcept {
    const std::size_t cell = fieldCell_[indexOf(column)];
    return cell < rowCells_ ? cells_[cell] : std::string_view();
}

RowReader::SourceSaid RowReader::sourceNamed(std::string_view cell) {
    // First the text last found of this length (the names of the columns
    // mostly differ in length), then the others.
    const std::size_t slot = cell.size() % bySize_.size();
    if (const std::size_t kept = bySize_[slot]; kept != 0) {
        const auto& [text, said] = sourceNames_[kept - 1];
        if (sameText(text, cell)) return said;
    }
    for (std::size_t i = 0; i < sourceNames_.size(); ++i) {
        if (sameText(sourceNames_[i].first, cell)) {
            bySize_[slot] = static_cast<unsigned char>(i + 1);
            return sourceNames_[i].second;
        }
    }
    SourceSaid said;
    if (const std::string_view name = trimmed(cell); !name.empty()) {
        said.blank = false;
        if (const std::optional<Field> field = fieldNamed(name, true);
            field && *field != Field::Information) {
            said.known = true;
            said.column = static_cast<MeasureColumn>(indexOf(*field));
            if (std::string& first = headings_.sources[indexOf(*field)]; first.empty())
                first = name;
        }
    }
    if (sourceNames_.size() < kSourceNamesKept) {
        sourceNames_.emplace_back(cell, said);
        bySize_[cell.size() % bySize_.size()] = static_cast<unsigned char>(sourceNames_.size());
    }
    return said;
}

bool RowReader::takePlainLength(RowView& row, std::size_t line) {
    const MeasureColumn source = *row.source;
    const std::array<MeasureColumn, 2> columns{source,
                                               isFeetOrInches(source) ? partnerOf(source) : source};
    const std::size_t count = isFeetOrInches(source) ? 2 : 1;
    undecidedColumns_ = columns;
    for (std::size_t k = 0; k < count; ++k) {
        std::string_view& text = row.text[indexOf(columns[k])];
        const SpreadsheetNumber number = readSpreadsheetNumber(text, sawComma_);
        if (number.ambiguous && unsettledAsPeriod_) {
            // The user's own numbers take a period: so do the file's, unless
            // a decimal comma shows in it.
            if (periodKnown_) continue;
            rowUndecided_[k] = true;
        } else if (number.ambiguous) {
            Fault fault{Fault::Kind::AmbiguousNumber,
                        fileName_,
                        line,
                        {std::string(columnName(columns[k])), quoted(text), withDecimalPoint(text),
                         withThousands(text)},
                        fieldOf(columns[k])};
            if (periodKnown_) {
                failed_ = true;
                fault_ = std::move(fault);
                return false;
            }
            if (!undecided_) undecided_ = std::move(fault);
        }
        if (number.grouped) {
            plain_[k] = plainOfGrouped(text);
            text = plain_[k];
        }
    }
    return true;
}

// ---------------------------------------------------------------- RowWriter

RowWriter::RowWriter(double ratio, Dialect dialect, const Headings& headings,
                     const measure::NumberFormat* typedIn)
    : ratio_(ratio),
      typedIn_(typedIn),
      separator_(dialect.separator == ';' || dialect.separator == '\t' ? dialect.separator : ','),
      decimalComma_(dialect.decimalComma && separator_ != ','),
      // Typed in the user's notation, a text is written exactly as typed.
      respell_(typedIn == nullptr && separator_ != ','),
      quote_(separator_ == ';'    ? &kSemicolonQuotes
             : separator_ == '\t' ? &kTabQuotes
                                  : &kCommaQuotes) {
    std::string scale = writeScale(ratio);
    if (const std::size_t point = scale.find('.'); decimalComma_ && point != std::string::npos)
        scale[point] = ',';
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        std::string& end = ends_[column];
        if (column < kColumnCount - 1) {
            const std::string& said = !headings.sources[column].empty() ? headings.sources[column]
                                                                        : headings.names[column];
            sources_[column] = said.empty() ? columnName(static_cast<MeasureColumn>(column))
                                            : std::string_view(said);
            end = cellText(sources_[column], separator_);
        }
        end += separator_;
        end += scale;
        end += '\n';
    }
    scaleEnd_ = ends_[kColumnCount - 1];
    blank_.assign(kColumnCount, separator_);
    blank_ += ends_[kColumnCount - 1];
}

void RowWriter::appendHeader(TextBuffer& out, char separator, const Headings& headings) {
    if (separator != ';' && separator != '\t') separator = ',';
    for (std::size_t field = 0; field < Headings::kFields; ++field) {
        if (field > 0) out.append(separator);
        const std::string& said = headings.names[field];
        out.append(said.empty()
                       ? std::string(wordOf(static_cast<Field>(field), WordUse::File).english)
                       : cellText(said, separator));
    }
    out.append('\n');
}

std::string_view RowWriter::respelled(std::string_view text) {
    // Where numbers take a period, a spreadsheet's separator would leave
    // "1.250" ambiguous: a fourth decimal ("1.2500") groups nothing, and
    // reads back as the same double.
    if (!decimalComma_ && readSpreadsheetNumber(text, false).ambiguous) {
        typed_.assign(text);
        std::size_t end = typed_.find('.') + 1;
        while (end < typed_.size() && typed_[end] >= '0' && typed_[end] <= '9') ++end;
        typed_.insert(end, 1, '0');
        return typed_;
    }
    if (decimalComma_) {
        if (const std::size_t point = text.find('.');
            point != std::string_view::npos && measure::readNumber(text)) {
            typed_.assign(text);
            typed_[point] = ',';
            return typed_;
        }
    }
    return text;
}

// Inlined where RowWriter::append calls it, for each typed text of a row.
__attribute__((always_inline)) inline void RowWriter::appendTyped(TextBuffer& out,
                                                                  std::string_view text,
                                                                  bool number) {
    if (number && respell_) text = respelled(text);
    if (needsQuotes(text, *quote_)) {
        appendQuoted(out, text);
        out.append(separator_);
    } else {
        out.append(text, separator_);
    }
}

void RowWriter::append(TextBuffer& out, const RowView& row) {
    std::optional<MeasureColumn> source = sourceOf(row);
    // A line whose source box was emptied (with its partner, for feet or
    // inches) holds no length, and is written as a line without one: a file
    // names a source only where it holds the length.
    if (source && !lengthHeld(row, *source)) source.reset();
    if (!source && row.text[indexOf(MeasureColumn::Label)].empty()) {
        ++blanksHeld_;
        return;
    }
    for (; blanksHeld_ > 0; --blanksHeld_) out.append(blank_);
    // Inlined where convertRow calls it, six times a row: a call each would
    // cost about as much as the appends it makes.
    convertRow(
        row, source, ratio_, typedIn_ != nullptr ? *typedIn_ : kPlain,
        [ this, &out, &row ](MeasureColumn column, std::string_view text, bool typed)
            __attribute__((always_inline)) {
                if (typed) {
                    appendTyped(out, text, column != MeasureColumn::Label && !row.typedAsWritten);
                    return;
                }
                // A converted length holds at most one period, and never
                // needs quotes.
                const std::size_t point = decimalComma_ ? text.find('.') : text.npos;
                if (point == text.npos) {
                    out.append(text, separator_);
                } else {
                    out.append(text.substr(0, point), ',');
                    out.append(text.substr(point + 1), separator_);
                }
            });
    if (source && !row.sourceCell.empty() && row.source == source &&
        !sameText(row.sourceCell, sources_[indexOf(*source)])) {
        // The file's own word for the source, where it is not the writer's.
        const std::string_view cell = row.sourceCell;
        if (needsQuotes(cell, *quote_))
            appendQuoted(out, cell);
        else
            out.append(cell);
        out.append(scaleEnd_);
        return;
    }
    out.append(ends_[source ? static_cast<std::size_t>(*source) : kColumnCount - 1]);
}

}  // namespace sheet::detail

namespace sheet {

std::optional<MeasureColumn> columnNamed(std::string_view name) {
    const std::optional<Field> field = fieldNamed(name, true);
    if (!field) return std::nullopt;
    return static_cast<MeasureColumn>(indexOf(*field));
}

}  // namespace sheet
