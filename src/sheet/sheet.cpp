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

bool isFilled(std::string_view text) noexcept {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return true;
    return false;
}

constexpr bool isFeetOrInches(Column column) noexcept {
    return column == Column::Feet || column == Column::Inches;
}

// The source the line names, or else its first filled numeric box.
std::optional<Column> sourceOf(const Line& line) noexcept {
    if (line.source && *line.source != Column::Information) return line.source;
    for (const Column column : kNumericColumns)
        if (isFilled(line[column])) return column;
    return std::nullopt;
}

ReadResult readRows(CsvReader& csv, std::string_view fileName, double defaultRatio,
                    std::size_t maxLines) {
    detail::RowReader rows(csv, fileName, maxLines);
    if (!rows.readHeader()) return {std::nullopt, rows.error()};
    Sheet sheet;
    Line line;
    detail::RowReader::Status status;
    while ((status = rows.next(line)) == detail::RowReader::Status::Line)
        sheet.lines.push_back(std::move(line));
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
    line.source = sourceOf(line);
    if (!line.source) {
        for (const Column column : kNumericColumns) line[column].clear();
        return;
    }
    const Column source = *line.source;
    if (isFeetOrInches(source)) {
        const measure::LineValues values =
            measure::lineFromFeetInches(measure::readMeasure(line[Column::Feet]),
                                        measure::readMeasure(line[Column::Inches]), ratio);
        line[Column::MM] = measure::Round3Dec(values.mm);
        line[Column::ModelMM] = measure::Round3Dec(values.nScaleM);
        line[Column::ModelInches] = measure::Round3Dec(values.nScaleI);
        return;
    }
    const double typed = measure::readMeasure(line[source]);
    const measure::LineValues values = source == Column::MM ? measure::lineFromMM(typed, ratio)
                                       : source == Column::ModelMM
                                           ? measure::lineFromNScaleM(typed, ratio)
                                           : measure::lineFromNScaleI(typed, ratio);
    measure::FeetInchesText feetInches = measure::writeFeetInches(values.feet, values.inches);
    line[Column::Feet] = std::move(feetInches.feet);
    line[Column::Inches] = std::move(feetInches.inches);
    if (source != Column::MM) line[Column::MM] = measure::Round3Dec(values.mm);
    if (source != Column::ModelMM) line[Column::ModelMM] = measure::Round3Dec(values.nScaleM);
    if (source != Column::ModelInches)
        line[Column::ModelInches] = measure::Round3Dec(values.nScaleI);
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
    std::string out;
    detail::RowWriter::appendHeader(out);
    detail::RowWriter rows(sheet.ratio);
    Line line;
    for (const Line& given : sheet.lines) {
        line = given;
        line.source = sourceOf(line);
        if (line.source) {
            // What was typed: the source, and with feet or inches both.
            if (isFeetOrInches(*line.source)) {
                line[Column::Feet] = portableNumber(line[Column::Feet], typedIn);
                line[Column::Inches] = portableNumber(line[Column::Inches], typedIn);
            } else {
                line[*line.source] = portableNumber(line[*line.source], typedIn);
            }
        }
        convertLine(line, sheet.ratio);
        rows.append(out, line);
    }
    return out;
}

std::string saveSheetFile(const std::string& path, const Sheet& sheet,
                          const measure::NumberFormat& typedIn) {
    const std::string bytes = writeSheet(sheet, typedIn);
    detail::ReplacingFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) return file.error();
    return {};
}

}  // namespace sheet
