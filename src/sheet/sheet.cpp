#include "sheet/sheet.h"

#include "sheet/csv.h"
#include "sheet/rows.h"
#include "sheet/save.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace sheet {
namespace {

// Numbers in a file are in the plain notation.
const measure::NumberFormat kPlain;

ReadResult readRows(CsvReader& csv, std::string_view fileName, double defaultRatio,
                    std::size_t maxLines) {
    detail::RowReader rows(csv, fileName, maxLines, defaultRatio);
    if (!rows.readHeader()) return {std::nullopt, rows.error()};
    Sheet sheet;
    // The lines read before the file gave its scale, and where each starts in
    // the file: their lengths are checked at the scale once it is known.
    std::vector<std::pair<std::size_t, std::size_t>> unchecked;
    detail::RowView row;
    detail::RowReader::Status status;
    while ((status = rows.next(row)) == detail::RowReader::Status::Line) {
        if (row.source && !rows.ratio()) unchecked.emplace_back(sheet.lines.size(), rows.line());
        sheet.lines.push_back(lineOf(row.text, row.source));
    }
    // The first fault in the file is the one to name, and the unchecked
    // lines come before the row where the scale was found.
    sheet.ratio = rows.scale().value_or(defaultRatio);
    if (status != detail::RowReader::Status::Error || rows.scale()) {
        for (const auto& [index, fileLine] : unchecked) {
            const Line& line = sheet.lines[index];
            const detail::RowView view = detail::viewOf(line);
            if (const auto problem = detail::checkLength(view, *line.source, sheet.ratio, kPlain))
                return {std::nullopt, detail::printable(fileName) + ':' + std::to_string(fileLine) +
                                          ": " + detail::describe(*problem, view)};
        }
    }
    if (status == detail::RowReader::Status::Error) return {std::nullopt, rows.error()};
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
    if (!file)
        return {std::nullopt,
                detail::printable(path) + ": cannot be opened (" + detail::reason(errno) + ")"};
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

std::string unwritableLine(const Sheet& sheet, const measure::NumberFormat& typedIn) {
    for (std::size_t index = 0; index < sheet.lines.size(); ++index) {
        const Line& line = sheet.lines[index];
        if (!line.source) continue;
        const detail::RowView view = detail::viewOf(line);
        if (!detail::holdsLength(view, *line.source)) continue;
        if (const auto problem = detail::checkLength(view, *line.source, sheet.ratio, typedIn))
            return "line " + std::to_string(index + 1) + ": " + detail::describe(*problem, view);
    }
    return {};
}

std::string saveSheetFile(const std::string& path, const Sheet& sheet,
                          const measure::NumberFormat& typedIn) {
    if (std::string unwritable = unwritableLine(sheet, typedIn); !unwritable.empty())
        return unwritable;
    const std::string bytes = writeSheet(sheet, typedIn);
    detail::ReplacingFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) return file.reason();
    return {};
}

}  // namespace sheet
