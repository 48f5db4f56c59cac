// Benchmarks of the sheet file. The batch conversion of a file of 1,000,000
// lines stands beside its baseline: the same reads, conversions and
// Round3Dec calls in a plain loop over texts already in memory, so that their
// ratio is the cost of reading and writing the file around the arithmetic.
//
// The input is written once per run into a temporary directory, removed at
// exit; its lines are typed in each of the five numeric columns in turn.

#include "sheet/convert.h"
#include "sheet/sheet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using sheet::Line;

constexpr std::size_t kLines = 1'000'000;
constexpr double kRatio = 160;

// The typed number of line i: lengths from a few millimetres to some metres,
// with up to three decimals, in whichever unit line i is typed in.
std::string typedNumber(std::size_t i) {
    const double value = static_cast<double>((i * 7919) % 250000) / 100.0 + 0.125;
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Feet and inches are typed together: a line typed in feet keeps the inches
// as its partner, one typed in inches the feet.
Line typedLine(std::size_t i) {
    Line line;
    const auto source = static_cast<MeasureColumn>(i % 5);
    line.source = source;
    line.typed = typedNumber(i);
    if (source == MeasureColumn::Feet) line.partner = typedNumber(i + 1);
    if (source == MeasureColumn::Inches) line.partner = std::to_string(i % 40);
    if (i % 10 == 0) line.note = "siding " + std::to_string(i / 10);
    return line;
}

class Input {
public:
    Input() {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-sheet-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
        // Written as Velmora writes a sheet, a block of lines at a time.
        std::ofstream out(path(), std::ios::binary);
        constexpr std::size_t kBlock = 10'000;
        for (std::size_t first = 0; first < kLines; first += kBlock) {
            sheet::Sheet block{{}, kRatio};
            for (std::size_t i = first; i < first + kBlock; ++i)
                block.lines.push_back(typedLine(i));
            std::string bytes = sheet::writeSheet(block, sheet::kCommaDialect);
            if (first > 0) bytes.erase(0, bytes.find('\n') + 1);  // one header
            out << bytes;
        }
    }
    ~Input() { std::filesystem::remove_all(dir_); }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    std::string path() const { return (dir_ / "layout.csv").string(); }
    std::string outputPath() const { return (dir_ / "converted.csv").string(); }

private:
    std::filesystem::path dir_;
};

const Input& input() {
    static const Input file;
    return file;
}

// Whether the converted file holds a header and every line, the last one
// showing the millimetres its source converts to.
bool convertedFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) != kLines + 1)
        return false;
    const std::size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    // Feet, Inches, Millimetres: no converted text needs quotes.
    std::size_t cell = lastStart;
    for (int skipped = 0; skipped < 2; ++skipped) cell = bytes.find(',', cell) + 1;
    const std::string mm = bytes.substr(cell, bytes.find(',', cell) - cell);
    return mm == sheet::showLine(typedLine(kLines - 1), kRatio, {})[MeasureColumn::MM];
}

void BM_ConvertFile(benchmark::State& state) {
    const Input& file = input();
    for (auto _ : state) {
        const sheet::ConvertResult result =
            sheet::convertFile(file.path(), file.outputPath(), kRatio);
        if (result.status != 0) state.SkipWithError(sheet::englishMessage(*result.fault).c_str());
    }
    if (!convertedFile(file.outputPath())) state.SkipWithError("the file was not converted");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(BM_ConvertFile)->Unit(benchmark::kMillisecond);

// The arithmetic of the conversion alone: each line's typed texts read,
// converted, and the other boxes written with Round3Dec (feet and inches with
// writeFeetInches), as the window does on a keystroke.
void BM_ConvertFileBaseline(benchmark::State& state) {
    std::vector<Line> lines;
    lines.reserve(kLines);
    for (std::size_t i = 0; i < kLines; ++i) lines.push_back(typedLine(i));
    std::int64_t converted = 0;
    for (auto _ : state) {
        for (const Line& line : lines) {
            const MeasureColumn source = *line.source;
            if (isFeetOrInches(source)) {
                const bool feet = source == MeasureColumn::Feet;
                const measure::LineValues values = measure::lineFromFeetInches(
                    measure::readMeasure(feet ? line.typed : line.partner),
                    measure::readMeasure(feet ? line.partner : line.typed), kRatio);
                std::string mm = measure::Round3Dec(values.mm);
                std::string modelMM = measure::Round3Dec(values.nScaleM);
                std::string modelInches = measure::Round3Dec(values.nScaleI);
                benchmark::DoNotOptimize(mm);
                benchmark::DoNotOptimize(modelMM);
                benchmark::DoNotOptimize(modelInches);
                ++converted;
                continue;
            }
            const double typed = measure::readMeasure(line.typed);
            const measure::LineValues values =
                source == MeasureColumn::MM        ? measure::lineFromMM(typed, kRatio)
                : source == MeasureColumn::NScaleM ? measure::lineFromNScaleM(typed, kRatio)
                                                   : measure::lineFromNScaleI(typed, kRatio);
            measure::FeetInchesText feetInches =
                measure::writeFeetInches(values.feet, values.inches);
            benchmark::DoNotOptimize(feetInches);
            // Two of the three below, as the source keeps its own text.
            std::string first =
                measure::Round3Dec(source == MeasureColumn::MM ? values.nScaleM : values.mm);
            std::string second = measure::Round3Dec(
                source == MeasureColumn::NScaleI ? values.nScaleM : values.nScaleI);
            benchmark::DoNotOptimize(first);
            benchmark::DoNotOptimize(second);
            ++converted;
        }
    }
    if (converted != state.iterations() * static_cast<std::int64_t>(kLines))
        state.SkipWithError("not every line was converted");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(BM_ConvertFileBaseline)->Unit(benchmark::kMillisecond);

// A header of state.range(0) quoted cells `""x`, each to be unquoted while the
// reader tries the separators on it: its time grows with the header's length,
// so 262,144 cells take about 16 times as long as 16,384 (the header scan
// stays linear; within 20 times counts as linear).
void BM_WideQuotedHeader(benchmark::State& state) {
    std::string header;
    for (std::int64_t cell = 0; cell < state.range(0); ++cell) header += "\"\"x,";
    header.back() = '\n';
    for (auto _ : state) {
        const sheet::ReadResult read =
            sheet::readSheet(header, "wide.csv", kRatio, measure::NumberFormat{});
        benchmark::DoNotOptimize(read.fault);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WideQuotedHeader)->Arg(16384)->Arg(262144)->Unit(benchmark::kMillisecond);

}  // namespace
