#include "sheet/rows.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

namespace sheet::detail {
namespace {

// The header's names, in the order the writer writes them: the six columns of
// a line, then Source and Scale.
constexpr std::string_view kFieldNames[] = {
    "Feet",         "Inches",      "Millimetres", "Model millimetres",
    "Model inches", "Information", "Source",      "Scale"};

constexpr std::string_view kExpectedFields =
    "Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale";
constexpr std::string_view kExpectedSources =
    "Feet, Inches, Millimetres, Model millimetres, Model inches";

// Numbers in a file are in the plain notation.
const measure::NumberFormat kPlain;

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // as the writer writes it
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::size_t fieldNamed(std::string_view name, std::size_t count) noexcept {
    for (std::size_t field = 0; field < count; ++field)
        if (sameName(name, kFieldNames[field])) return field;
    return count;
}

bool isFilled(std::string_view text) noexcept {
    for (const char c : text)
        if (!isBlank(c)) return true;
    return false;
}

constexpr std::array<bool, 256> quoteBytes() {
    std::array<bool, 256> quote{};
    quote[','] = quote['"'] = quote['\r'] = quote['\n'] = true;
    return quote;
}
constexpr std::array<bool, 256> kNeedsQuotes = quoteBytes();

// Whether a field is quoted in the file: when it holds a comma, a quote, CR
// or LF.
bool needsQuotes(std::string_view field) noexcept {
    bool quote = false;
    for (const char c : field) quote |= kNeedsQuotes[static_cast<unsigned char>(c)];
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

}  // namespace

std::string quoted(std::string_view text) {
    std::string result = "'";
    if (!appendPrintable(result, text, 60)) result += "…";
    result += '\'';
    return result;
}

std::string printable(std::string_view text) {
    std::string result;
    appendPrintable(result, text, text.size());
    return result;
}

bool holdsLength(const RowView& row, MeasureColumn source) noexcept {
    if (source == MeasureColumn::Label) return false;
    if (isFilled(row.text[indexOf(source)])) return true;
    return isFeetOrInches(source) && isFilled(row.text[indexOf(partnerOf(source))]);
}

std::optional<LengthProblem> checkLength(const RowView& row, MeasureColumn source,
                                         std::optional<double> ratio,
                                         const measure::NumberFormat& format,
                                         RowView::Numbers* numbers) {
    using Kind = LengthProblem::Kind;
    std::optional<LengthProblem> problem;
    const auto read = [&](MeasureColumn column) -> double {
        const std::string_view text = row.text[indexOf(column)];
        // An empty partner counts as 0, as an empty box does.
        if (column != source && !isFilled(text)) return 0;
        const std::optional<double> number = measure::readNumber(text, format);
        if (!number) {
            if (!problem) problem = LengthProblem{Kind::NotANumber, column};
            return 0;
        }
        if (!std::isfinite(*number) && !problem) problem = LengthProblem{Kind::TooLarge, column};
        return *number;
    };
    // An emptied source box (its partner filled) counts as 0 too.
    const bool sourceFilled = isFilled(row.text[indexOf(source)]);
    const double typed = sourceFilled ? read(source) : 0;
    if (!isFeetOrInches(source)) {
        if (numbers != nullptr) *numbers = {typed, 0, std::nullopt, 0};
        if (problem || !ratio) return problem;
        const measure::LineValues values =
            source == MeasureColumn::MM        ? measure::lineFromMM(typed, *ratio)
            : source == MeasureColumn::NScaleM ? measure::lineFromNScaleM(typed, *ratio)
                                               : measure::lineFromNScaleI(typed, *ratio);
        if (!std::isfinite(values.feet) || !std::isfinite(values.inches) ||
            !std::isfinite(values.mm) || !std::isfinite(values.nScaleM) ||
            !std::isfinite(values.nScaleI))
            return LengthProblem{Kind::TooLarge, source};
        if (numbers != nullptr) {
            numbers->converted = values;
            numbers->ratio = *ratio;
        }
        return std::nullopt;
    }
    const MeasureColumn partner = partnerOf(source);
    const double other = read(partner);
    if (numbers != nullptr) *numbers = {typed, other, std::nullopt, 0};
    if (problem || !ratio) return problem;
    const double feet = source == MeasureColumn::Feet ? typed : other;
    const double inches = source == MeasureColumn::Feet ? other : typed;
    const measure::LineValues values = measure::lineFromFeetInches(feet, inches, *ratio);
    if (!std::isfinite(values.mm) || !std::isfinite(values.nScaleM) ||
        !std::isfinite(values.nScaleI))
        return LengthProblem{Kind::TooLarge, sourceFilled ? source : partner};
    if (numbers != nullptr) {
        numbers->converted = values;
        numbers->ratio = *ratio;
    }
    return std::nullopt;
}

std::string describe(const LengthProblem& problem, const RowView& row) {
    std::string text(columnName(problem.column));
    text += " is ";
    text += quoted(row.text[indexOf(problem.column)]);
    text += problem.kind == LengthProblem::Kind::NotANumber ? ", not a number"
                                                            : ", too large to convert";
    return text;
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
    if (known_) return known_;
    if (scale_) return scale_;
    if (!hasScaleColumn()) return defaultRatio_;
    return std::nullopt;
}

bool RowReader::fail(std::size_t line, std::string_view message) {
    failed_ = true;
    error_ = fileName_;
    error_ += ':';
    error_ += std::to_string(line);
    error_ += ": ";
    error_ += message;
    return false;
}

bool RowReader::readHeader() {
    std::size_t count = 0;
    switch (csv_.next(cells_, count)) {
        case CsvReader::Status::Error:
            return fail(csv_.errorLine(), csv_.error());
        case CsvReader::Status::End:
            return fail(1, "the file is empty; its first row must name the columns (" +
                               std::string(kExpectedFields) + ")");
        case CsvReader::Status::Record:
            break;
    }
    headerCells_ = count;
    for (std::size_t cell = 0; cell < count; ++cell) {
        const std::string_view name = trimmed(cells_[cell]);
        const std::size_t field = fieldNamed(name, kFields);
        if (field == kFields) {
            const std::string what = name.empty()
                                         ? "column " + std::to_string(cell + 1) + " has no name"
                                         : "unknown column " + quoted(name);
            return fail(1, what + "; expected " + std::string(kExpectedFields));
        }
        if (fieldCell_[field] != kAbsent) {
            return fail(1, "column " + quoted(kFieldNames[field]) + " appears twice (columns " +
                               std::to_string(fieldCell_[field] + 1) + " and " +
                               std::to_string(cell + 1) + ")");
        }
        fieldCell_[field] = cell;
    }
    return true;
}

RowReader::Status RowReader::next(RowView& row) {
    if (failed_) return Status::Error;
    std::size_t count = 0;
    switch (csv_.next(cells_, count)) {
        case CsvReader::Status::Error:
            fail(csv_.errorLine(), csv_.error());
            return Status::Error;
        case CsvReader::Status::End:
            return Status::End;
        case CsvReader::Status::Record:
            break;
    }
    const std::size_t line = csv_.recordLine();
    if (++lines_ > maxLines_) {
        fail(line, "more than " + std::to_string(maxLines_) + " lines; a sheet holds at most " +
                       std::to_string(maxLines_));
        return Status::Error;
    }
    if (count > headerCells_) {
        fail(line, std::to_string(count) + " cells, but the header names " +
                       std::to_string(headerCells_) + " columns");
        return Status::Error;
    }
    const auto cellOf = [&](std::size_t field) {
        const std::size_t cell = fieldCell_[field];
        return cell < count ? cells_[cell] : std::string_view();
    };
    for (std::size_t column = 0; column < kColumnCount; ++column) row.text[column] = cellOf(column);

    row.source.reset();
    if (const std::string_view name = trimmed(cellOf(kSource)); !name.empty()) {
        const std::size_t field = fieldNamed(name, kColumnCount - 1);
        if (field == kColumnCount - 1) {
            fail(line, "'Source' is " + quoted(cellOf(kSource)) + "; expected one of " +
                           std::string(kExpectedSources));
            return Status::Error;
        }
        row.source = static_cast<MeasureColumn>(field);
        if (!holdsLength(row, *row.source)) {
            const std::string named(columnName(*row.source));
            fail(line, "'Source' is '" + named + "', but " +
                           (isFeetOrInches(*row.source) ? "Feet and Inches are" : named + " is") +
                           " empty");
            return Status::Error;
        }
    } else {
        row.source = sourceOf(row);
    }

    const std::string_view scaleText = cellOf(kScale);
    if (!trimmed(scaleText).empty() && scaleText != scaleText_) {
        const std::optional<double> ratio = parseScale(scaleText);
        if (!ratio) {
            fail(line, "'Scale' is " + quoted(scaleText) +
                           "; expected 1:R with R a number from 1 to 100000, such as 1:160");
            return Status::Error;
        }
        if (!scale_) {
            scale_ = ratio;
            scaleLine_ = line;
        } else if (*ratio != *scale_) {
            fail(line, "'Scale' is " + writeScale(*ratio) + " here but " + writeScale(*scale_) +
                           " on line " + std::to_string(scaleLine_) + "; a sheet has one scale");
            return Status::Error;
        }
        scaleText_ = scaleText;
    }

    row.numbers.reset();
    if (row.source) {
        RowView::Numbers numbers{};
        if (const std::optional<LengthProblem> problem =
                checkLength(row, *row.source, ratio(), kPlain, &numbers)) {
            fail(line, describe(*problem, row));
            return Status::Error;
        }
        row.numbers = numbers;
    }
    return Status::Line;
}

// ---------------------------------------------------------------- RowWriter

RowWriter::RowWriter(double ratio) : ratio_(ratio) {
    const std::string scale = writeScale(ratio);
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        std::string& end = ends_[column];
        if (column < kColumnCount - 1) end = columnName(static_cast<MeasureColumn>(column));
        end += ',';
        end += scale;
        end += '\n';
    }
    blank_.assign(kColumnCount, ',');
    blank_ += ends_[kColumnCount - 1];
}

void RowWriter::appendHeader(TextBuffer& out) {
    for (std::size_t field = 0; field < std::size(kFieldNames); ++field) {
        if (field > 0) out.append(',');
        out.append(kFieldNames[field]);
    }
    out.append('\n');
}

void RowWriter::append(TextBuffer& out, const RowView& row) {
    std::optional<MeasureColumn> source = sourceOf(row);
    // A line whose source box was emptied (with its partner, for feet or
    // inches) holds no length, and is written as a line without one: a file
    // names a source only where it holds the length.
    if (source && !holdsLength(row, *source)) source.reset();
    if (!source && row.text[indexOf(MeasureColumn::Label)].empty()) {
        ++blanksHeld_;
        return;
    }
    for (; blanksHeld_ > 0; --blanksHeld_) out.append(blank_);
    convertRow(row, source, ratio_, kPlain,
               [&out](MeasureColumn, std::string_view text, bool typed) {
                   if (typed && needsQuotes(text)) {
                       appendQuoted(out, text);
                       out.append(',');
                   } else {
                       out.append(text, ',');
                   }
               });
    out.append(ends_[source ? static_cast<std::size_t>(*source) : kColumnCount - 1]);
}

}  // namespace sheet::detail
