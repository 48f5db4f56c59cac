#include "sheet/sheet.h"

#include "sheet/csv.h"
#include "sheet/rows.h"
#include "sheet/save.h"
#include "sheet/words.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace sheet {
namespace {

// Numbers in a file are in the plain notation.
const measure::NumberFormat kPlain;

ReadResult failed(Fault fault) {
    ReadResult result;
    result.fault = std::move(fault);
    return result;
}

// Whether two texts read alike: the same double, sign of zero included, or no
// number in either.
bool readAlike(std::optional<double> a, std::optional<double> b) noexcept {
    if (!a || !b) return !a && !b;
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

// A typed number the reader gave in the plain notation, as the user types
// it under `notation`: the file's own text where it reads the same there
// ("1.250,5" in a German file for a German user), so that what a
// spreadsheet or Copy Sheet wrote comes back as it was; otherwise
// localNumber's.
std::string typedText(const std::string& plain, std::string_view inFile,
                      const measure::NumberFormat& notation) {
    std::string local = notation == kPlain ? plain : localNumber(plain, notation);
    if (inFile != local &&
        readAlike(measure::readNumber(inFile, notation), measure::readNumber(local, notation)))
        return std::string(inFile);
    return local;
}

ReadResult readRows(CsvReader& csv, std::string_view fileName, double defaultRatio,
                    const measure::NumberFormat& notation, std::size_t maxLines,
                    const std::atomic<bool>* stop = nullptr) {
    detail::RowReader rows(csv, fileName, maxLines, defaultRatio);
    // A number the file cannot settle ("3.000" between tabs, no decimal
    // comma anywhere) is the user's: 3 where numbers take a period.
    rows.setUnsettledAsPeriod(notation.decimal == ".");
    if (!rows.readHeader()) return failed(rows.fault());
    Sheet sheet;
    // The lines read before the file gave its scale, and where each starts in
    // the file: their lengths are checked at the scale once it is known.
    std::vector<std::pair<std::size_t, std::size_t>> unchecked;
    // The lines whose numbers read as thousands until a decimal comma shows,
    // with their texts as the file holds them.
    struct Undecided {
        std::size_t index;
        // The source's and the partner's texts as the file holds them, for
        // those that waited.
        std::optional<std::string> typed, partner;
    };
    std::vector<Undecided> undecided;
    std::size_t kept = 0;
    detail::RowView row;
    detail::RowReader::Status status;
    while ((status = rows.next(row)) == detail::RowReader::Status::Line) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) return {};
        if (row.source && !rows.ratio()) unchecked.emplace_back(sheet.lines.size(), rows.line());
        Line& line = sheet.lines.emplace_back(lineOf(row.text, row.source));
        if (line.source) {
            const auto waited = [&rows](MeasureColumn column) -> std::optional<std::string> {
                if (!rows.rowUndecided(column)) return std::nullopt;
                return std::string(rows.fileText(column));
            };
            Undecided each{
                sheet.lines.size() - 1, waited(*line.source),
                isFeetOrInches(*line.source) ? waited(partnerOf(*line.source)) : std::nullopt};
            if (each.typed || each.partner) undecided.push_back(std::move(each));
            line.typed = typedText(line.typed, rows.fileText(*line.source), notation);
            if (isFeetOrInches(*line.source))
                line.partner =
                    typedText(line.partner, rows.fileText(partnerOf(*line.source)), notation);
        }
        // Each record is bounded, but a sheet keeps every line: the text
        // they keep is bounded too, whatever the file holds.
        kept += line.typed.size() + line.partner.size() + line.note.size();
        if (kept > kMaxSheetText)
            return failed(Fault{Fault::Kind::SheetTooLarge,
                                detail::printable(fileName),
                                rows.line(),
                                {std::to_string(kMaxSheetText >> 20)}});
    }
    // The first fault in the file is the one to name, and the unchecked
    // lines come before the row where the scale was found.
    sheet.ratio = rows.scale().value_or(defaultRatio);
    if (status != detail::RowReader::Status::Error || rows.scale()) {
        for (const auto& [index, fileLine] : unchecked) {
            const Line& line = sheet.lines[index];
            const detail::RowView view = detail::viewOf(line);
            if (const auto problem = detail::checkLength(view, *line.source, sheet.ratio, notation))
                return failed(
                    detail::faultOf(*problem, view, detail::printable(fileName), fileLine));
        }
    }
    if (status == detail::RowReader::Status::Error) return failed(rows.fault());
    // No decimal comma showed: the numbers that waited for one take a period.
    if (!rows.dialect().decimalComma) {
        for (const Undecided& each : undecided) {
            Line& line = sheet.lines[each.index];
            if (each.typed) line.typed = typedText(*each.typed, *each.typed, notation);
            if (each.partner) line.partner = typedText(*each.partner, *each.partner, notation);
        }
    }
    sheet.notation = notation;
    ReadResult result;
    result.sheet = std::move(sheet);
    result.dialect = rows.dialect();
    result.headings = rows.headings();
    return result;
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

std::string_view columnName(MeasureColumn column) noexcept {
    return wordOf(fieldOf(column), WordUse::File).english;
}

std::string writeScale(double ratio) {
    return "1:" + measure::writeRatio(ratio);
}

std::optional<double> parseScale(std::string_view text, bool decimalComma) noexcept {
    const std::optional<std::string_view> digits = measure::ratioDigits(text);
    if (!digits) return std::nullopt;
    std::optional<double> ratio = measure::readNumber(*digits);
    if (decimalComma)
        if (const auto withComma = measure::readNumber(*digits, detail::decimalCommaFormat()))
            ratio = withComma;
    if (!ratio || !measure::isRatioInRange(*ratio)) return std::nullopt;
    return ratio;
}

std::string portableNumber(std::string_view typed, const measure::NumberFormat& typedIn) {
    // "0,0" under a decimal comma reads 0 as readMeasure reads a text that is
    // no number: it is a number only in typedIn, and must be rewritten.
    if (readAlike(measure::readNumber(typed, typedIn), measure::readNumber(typed)))
        return std::string(typed);
    const double value = measure::readMeasure(typed, typedIn);
    if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string localNumber(std::string_view plain, const measure::NumberFormat& local) {
    if (readAlike(measure::readNumber(plain), measure::readNumber(plain, local)))
        return std::string(plain);
    const double value = measure::readMeasure(plain);
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return localDecimal({buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())},
                        local);
}

ReadResult readSheet(std::string_view bytes, std::string_view fileName, double defaultRatio,
                     const measure::NumberFormat& notation, std::size_t maxLines) {
    CsvReader csv(bytes);
    return readRows(csv, fileName, defaultRatio, notation, maxLines);
}

ReadResult readSheetFile(const std::string& path, double defaultRatio,
                         const measure::NumberFormat& notation, std::size_t maxLines,
                         ReadControl* control) {
    std::string why;
    const std::unique_ptr<std::FILE, FileCloser> file(
        detail::openInput(path, detail::Input::RegularFile, why));
    if (!file) return failed({Fault::Kind::CannotBeOpened, detail::printable(path), 0, {why}});
    struct stat before {};
    ::fstat(::fileno(file.get()), &before);
    CsvReader csv(file.get(), kMaxRecord);
    Digest digest;
    csv.copyBlocksTo([&digest, control](std::string_view bytes) {
        digest.add(bytes);
        if (control != nullptr) control->bytesRead += bytes.size();
    });
    ReadResult result = readRows(csv, path, defaultRatio, notation, maxLines,
                                 control != nullptr ? &control->stop : nullptr);
    if (control != nullptr && control->stop) return {};
    result.stamp = {
        static_cast<std::uint64_t>(before.st_size),
        static_cast<std::int64_t>(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec,
        before.st_dev, before.st_ino, digest.value()};
    return result;
}

// Whether a file of decimal commas reads the row's typed texts (the source,
// and its partner for feet or inches) as they read in `notation`; if so,
// gives the row their numbers, so that they are written as they stand.
bool asTypedInFile(detail::RowView& row, MeasureColumn source,
                   const measure::NumberFormat& notation) {
    if (!detail::holdsLength(row, source)) return false;
    std::array<double, 2> numbers{};
    const std::array<MeasureColumn, 2> columns{source,
                                               isFeetOrInches(source) ? partnerOf(source) : source};
    for (std::size_t k = 0; k < (isFeetOrInches(source) ? 2u : 1u); ++k) {
        const std::string_view text = row.text[indexOf(columns[k])];
        if (k == 1 && measure::isBlankText(text)) continue;
        const std::optional<double> typed = measure::readNumber(text, notation);
        if (!typed || !std::isfinite(*typed)) return false;
        const detail::SpreadsheetNumber inFile = detail::readSpreadsheetNumber(text, true);
        if (!inFile.number || inFile.ambiguous) return false;
        const std::optional<double> read = measure::readNumber(
            inFile.grouped ? std::string_view(detail::plainOfGrouped(text)) : text);
        if (!readAlike(read, typed)) return false;
        numbers[k] = *typed;
    }
    row.numbers = detail::RowView::Numbers{numbers[0], numbers[1], std::nullopt, 0};
    row.typedAsWritten = true;
    return true;
}

std::string writeSheet(const Sheet& sheet, const Dialect& dialect, const Headings& headings) {
    detail::TextBuffer out;
    detail::RowWriter::appendHeader(out, dialect.separator, headings);
    detail::RowWriter rows(sheet.ratio, dialect, headings);
    std::string typed, partner;
    for (const Line& line : sheet.lines) {
        // What was typed goes through portableNumber: the source, and with
        // feet or inches both; but where the file takes the user's decimal
        // comma and reads the typed texts as the user does ("1.250,5",
        // "12 500,5"), they are written as typed.
        detail::RowView row = detail::viewOf(line);
        if (line.source && dialect.decimalComma && dialect.separator != ',' &&
            sheet.notation.decimal == "," && asTypedInFile(row, *line.source, sheet.notation)) {
            rows.append(out, row);
            continue;
        }
        if (line.source) {
            typed = portableNumber(line.typed, sheet.notation);
            row.text[indexOf(*line.source)] = typed;
            if (isFeetOrInches(*line.source)) {
                partner = portableNumber(line.partner, sheet.notation);
                row.text[indexOf(partnerOf(*line.source))] = partner;
            }
        }
        rows.append(out, row);
    }
    return out.take();
}

std::string writeSheetText(const Sheet& sheet, const Headings& headings) {
    const Dialect dialect{'\t', sheet.notation.decimal == ","};
    // What a reader of this text makes of a typed number (readSheet, for a
    // user of this notation): with a decimal comma and groups where the text
    // takes one; otherwise with a period, a comma being read as a decimal
    // one between tabs.
    const auto readBack = [&dialect](std::string_view text) -> std::optional<double> {
        if (dialect.decimalComma) {
            const detail::SpreadsheetNumber number = detail::readSpreadsheetNumber(text, true);
            if (!number.number) return std::nullopt;
            return number.grouped ? measure::readNumber(detail::plainOfGrouped(text))
                                  : measure::readNumber(text);
        }
        if (text.find(',') != std::string_view::npos) return std::nullopt;
        return measure::readNumber(text);
    };
    detail::TextBuffer out;
    detail::RowWriter::appendHeader(out, dialect.separator, headings);
    detail::RowWriter rows(sheet.ratio, dialect, headings, &sheet.notation);
    std::array<std::string, 2> kept;
    for (const Line& line : sheet.lines) {
        detail::RowView row = detail::viewOf(line);
        if (line.source) {
            const std::array<MeasureColumn, 2> columns{*line.source, isFeetOrInches(*line.source)
                                                                         ? partnerOf(*line.source)
                                                                         : *line.source};
            for (std::size_t k = 0; k < (isFeetOrInches(*line.source) ? 2u : 1u); ++k) {
                const std::string_view text = row.text[indexOf(columns[k])];
                const std::optional<double> typed = measure::readNumber(text, sheet.notation);
                if (!typed || readAlike(readBack(text), typed)) continue;
                // A text that would read back otherwise ("1,250" where commas
                // group, "0.250" where points do) goes out ungrouped.
                kept[k] = localNumber(portableNumber(text, sheet.notation), sheet.notation);
                row.text[indexOf(columns[k])] = kept[k];
            }
        }
        rows.append(out, row);
    }
    return out.take();
}

std::optional<Fault> unwritableFault(const Sheet& sheet) {
    for (std::size_t index = 0; index < sheet.lines.size(); ++index) {
        const Line& line = sheet.lines[index];
        if (!line.source) continue;
        const detail::RowView view = detail::viewOf(line);
        if (!detail::holdsLength(view, *line.source)) continue;
        if (const auto problem =
                detail::checkLength(view, *line.source, sheet.ratio, sheet.notation))
            return detail::faultOf(*problem, view, {}, index + 1);
    }
    return std::nullopt;
}

std::optional<Fault> saveSheetFile(const std::string& path, const Sheet& sheet,
                                   const Dialect& dialect, const Headings& headings,
                                   FileStamp* written) {
    if (std::optional<Fault> unwritable = unwritableFault(sheet)) return unwritable;
    const std::string bytes = writeSheet(sheet, dialect, headings);
    detail::ReplacingFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        return reasonFault(file.reason(), detail::printable(path));
    if (written != nullptr) *written = file.stamp();
    return std::nullopt;
}

}  // namespace sheet
