#include "sheet/sheet.h"

#include "sheet/csv.h"
#include "sheet/rows.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace sheet {
namespace {

constexpr bool isFeetOrInches(Column column) noexcept {
    return column == Column::Feet || column == Column::Inches;
}

ReadResult readRows(CsvReader& csv, std::string_view fileName, double defaultRatio,
                    std::size_t maxLines) {
    detail::RowReader rows(csv, fileName, maxLines);
    if (!rows.readHeader()) return {std::nullopt, rows.error()};
    Sheet sheet;
    detail::RowView row;
    detail::RowReader::Status status;
    while ((status = rows.next(row)) == detail::RowReader::Status::Line)
        detail::assign(sheet.lines.emplace_back(), row);
    if (status == detail::RowReader::Status::Error) return {std::nullopt, rows.error()};
    sheet.ratio = rows.scale().value_or(defaultRatio);
    for (Line& each : sheet.lines) convertLine(each, sheet.ratio);
    return {std::move(sheet), {}};
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::string_view columnName(Column column) noexcept {
    switch (column) {
        case Column::Feet:
            return "Feet";
        case Column::Inches:
            return "Inches";
        case Column::MM:
            return "Millimetres";
        case Column::ModelMM:
            return "Model millimetres";
        case Column::ModelInches:
            return "Model inches";
        case Column::Information:
            break;
    }
    return "Information";
}

std::string writeScale(double ratio) {
    return "1:" + measure::writeRatio(ratio);
}

std::optional<double> parseScale(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (text.starts_with("1:")) text.remove_prefix(2);
    const double ratio = measure::readMeasure(text);
    if (!(ratio >= measure::kMinRatio && ratio <= measure::kMaxRatio)) return std::nullopt;
    return ratio;
}

std::string portableNumber(std::string_view typed, const measure::NumberFormat& typedIn) {
    const double value = measure::readMeasure(typed, typedIn);
    const double plain = measure::readMeasure(typed);
    if (plain == value && std::signbit(plain) == std::signbit(value)) return std::string(typed);
    if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

void convertLine(Line& line, double ratio) {
    const detail::RowView row = detail::viewOf(line);
    const std::optional<Column> source = detail::sourceOf(row);
    // The converted texts are new; the typed ones are the line's own already.
    std::array<std::string, kColumnCount> converted;
    std::array<bool, kColumnCount> typed{};
    detail::convertRow(row, source, ratio, [&](Column column, std::string_view text, bool own) {
        const auto index = static_cast<std::size_t>(column);
        typed[index] = own;
        if (!own) converted[index] = text;
    });
    for (std::size_t column = 0; column < kColumnCount; ++column)
        if (!typed[column]) line.text[column] = std::move(converted[column]);
    line.source = source;
}

ReadResult readSheet(std::string_view bytes, std::string_view fileName, double defaultRatio,
                     std::size_t maxLines) {
    CsvReader csv(bytes);
    return readRows(csv, fileName, defaultRatio, maxLines);
}

ReadResult readSheetFile(const std::string& path, double defaultRatio, std::size_t maxLines) {
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return {std::nullopt, path + ": cannot be opened (" + detail::reason(errno) + ")"};
    CsvReader csv(file.get());
    return readRows(csv, path, defaultRatio, maxLines);
}

std::string writeSheet(const Sheet& sheet, const measure::NumberFormat& typedIn) {
    detail::TextBuffer out;
    detail::RowWriter::appendHeader(out);
    detail::RowWriter rows(sheet.ratio);
    std::string feet, inches, typed;
    for (const Line& line : sheet.lines) {
        detail::RowView row = detail::viewOf(line);
        row.source = detail::sourceOf(row);
        // What was typed goes through portableNumber: the source, and with
        // feet or inches both.
        if (row.source && isFeetOrInches(*row.source)) {
            feet = portableNumber(line[Column::Feet], typedIn);
            inches = portableNumber(line[Column::Inches], typedIn);
            row.text[static_cast<std::size_t>(Column::Feet)] = feet;
            row.text[static_cast<std::size_t>(Column::Inches)] = inches;
        } else if (row.source) {
            typed = portableNumber(line[*row.source], typedIn);
            row.text[static_cast<std::size_t>(*row.source)] = typed;
        }
        rows.append(out, row);
    }
    return out.take();
}

std::string saveSheetFile(const std::string& path, const Sheet& sheet,
                          const measure::NumberFormat& typedIn) {
    const std::string bytes = writeSheet(sheet, typedIn);
    detail::ReplacingFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) return file.error();
    return {};
}

}  // namespace sheet
