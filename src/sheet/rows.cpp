#include "sheet/rows.h"

#include <algorithm>
#include <cerrno>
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

std::string inQuotes(std::string_view text) {
    std::string result = "'";
    result += text;
    result += '\'';
    return result;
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

// Whether a field is quoted in the file, as appendCsvField quotes it.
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

}  // namespace

void TextBuffer::grow(std::size_t more) {
    bytes_.resize(std::max(bytes_.size() * 2, size_ + more));
}

std::string reason(int code) {
    return std::generic_category().message(code);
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

RowReader::RowReader(CsvReader& csv, std::string_view fileName, std::size_t maxLines)
    : csv_(csv), fileName_(fileName), maxLines_(maxLines) {
    fieldCell_.fill(kAbsent);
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
                                         : "unknown column " + inQuotes(name);
            return fail(1, what + "; expected " + std::string(kExpectedFields));
        }
        if (fieldCell_[field] != kAbsent) {
            return fail(1, "column " + inQuotes(kFieldNames[field]) + " appears twice (columns " +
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
            fail(line, "'Source' is " + inQuotes(cellOf(kSource)) + "; expected one of " +
                           std::string(kExpectedSources));
            return Status::Error;
        }
        row.source = static_cast<MeasureColumn>(field);
    }

    const std::string_view scaleText = cellOf(kScale);
    if (!trimmed(scaleText).empty() && scaleText != scaleText_) {
        const std::optional<double> ratio = parseScale(scaleText);
        if (!ratio) {
            fail(line, "'Scale' is " + inQuotes(scaleText) +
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
    const std::optional<MeasureColumn> source = sourceOf(row);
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

// ---------------------------------------------------------------- ReplacingFile

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporary_.empty()) std::remove(temporary_.c_str());
}

bool ReplacingFile::fail(int code) {
    error_ = target_ + ": cannot be written (" + reason(code) + ")";
    return false;
}

bool ReplacingFile::open() {
    const std::filesystem::path target(target_);
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += '.';
        name += std::to_string(random() % 1000000000);
        name += ".tmp";
        std::filesystem::path temporary = target;
        temporary.replace_filename(name);
        // "x": never opens a file that is already there.
        errno = 0;
        file_ = std::fopen(temporary.c_str(), "wbx");
        if (file_ != nullptr) {
            temporary_ = temporary.string();
            return true;
        }
        if (errno != EEXIST) return fail(errno);
    }
    return fail(EEXIST);
}

bool ReplacingFile::write(std::string_view bytes) {
    if (bytes.empty()) return true;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return fail(errno != 0 ? errno : EIO);
    return true;
}

bool ReplacingFile::commit() {
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file_) == 0;
    const int closeError = errno;
    file_ = nullptr;
    if (!flushed) return fail(flushError != 0 ? flushError : EIO);
    if (!closed) return fail(closeError != 0 ? closeError : EIO);
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
        error_ = target_ + ": cannot be written (" + error.message() + ")";
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace sheet::detail
