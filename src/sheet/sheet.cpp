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

ReadResult readRows(CsvReader& csv, std::string_view fileName, double defaultRatio,
                    std::size_t maxLines) {
    detail::RowReader rows(csv, fileName, maxLines);
    if (!rows.readHeader()) return {std::nullopt, rows.error()};
    Sheet sheet;
    detail::RowView row;
    detail::RowReader::Status status;
    while ((status = rows.next(row)) == detail::RowReader::Status::Line)
        sheet.lines.push_back(lineOf(row.text, row.source));
    if (status == detail::RowReader::Status::Error) return {std::nullopt, rows.error()};
    sheet.ratio = rows.scale().value_or(defaultRatio);
    return {std::move(sheet), {}};
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::string_view columnName(MeasureColumn column) noexcept {
    switch (column) {
        case MeasureColumn::Feet:
            return "Feet";
        case MeasureColumn::Inches:
            return "Inches";
        case MeasureColumn::MM:
            return "Millimetres";
        case MeasureColumn::NScaleM:
            return "Model millimetres";
        case MeasureColumn::NScaleI:
            return "Model inches";
        case MeasureColumn::Label:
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

std::string localNumber(std::string_view plain, const measure::NumberFormat& local) {
    const double value = measure::readMeasure(plain);
    const double here = measure::readMeasure(plain, local);
    if (value == here && std::signbit(value) == std::signbit(here)) return std::string(plain);
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, local.decimal);
    return text;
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
    std::string typed, partner;
    for (const Line& line : sheet.lines) {
        // What was typed goes through portableNumber: the source, and with
        // feet or inches both.
        detail::RowView row = detail::viewOf(line);
        if (line.source) {
            typed = portableNumber(line.typed, typedIn);
            row.text[indexOf(*line.source)] = typed;
            if (isFeetOrInches(*line.source)) {
                partner = portableNumber(line.partner, typedIn);
                row.text[indexOf(partnerOf(*line.source))] = partner;
            }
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
