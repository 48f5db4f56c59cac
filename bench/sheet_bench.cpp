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

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using sheet::Column;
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

Line typedLine(std::size_t i) {
    Line line;
    const auto source = static_cast<Column>(i % 5);
    line.source = source;
    line[source] = typedNumber(i);
    if (source == Column::Feet) line[Column::Inches] = typedNumber(i + 1);
    if (source == Column::Inches) line[Column::Feet] = std::to_string(i % 40);
    if (i % 10 == 0) line[Column::Information] = "siding " + std::to_string(i / 10);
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
            std::string bytes = sheet::writeSheet(block);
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

void BM_ConvertFile(benchmark::State& state) {
    const Input& file = input();
    for (auto _ : state) {
        const sheet::ConvertResult result =
            sheet::convertFile(file.path(), file.outputPath(), kRatio);
        if (result.status != 0) state.SkipWithError(result.error.c_str());
    }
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
    for (auto _ : state) {
        for (const Line& line : lines) {
            const Column source = *line.source;
            if (source == Column::Feet || source == Column::Inches) {
                const measure::LineValues values =
                    measure::lineFromFeetInches(measure::readMeasure(line[Column::Feet]),
                                                measure::readMeasure(line[Column::Inches]), kRatio);
                std::string mm = measure::Round3Dec(values.mm);
                std::string modelMM = measure::Round3Dec(values.nScaleM);
                std::string modelInches = measure::Round3Dec(values.nScaleI);
                benchmark::DoNotOptimize(mm);
                benchmark::DoNotOptimize(modelMM);
                benchmark::DoNotOptimize(modelInches);
                continue;
            }
            const double typed = measure::readMeasure(line[source]);
            const measure::LineValues values =
                source == Column::MM        ? measure::lineFromMM(typed, kRatio)
                : source == Column::ModelMM ? measure::lineFromNScaleM(typed, kRatio)
                                            : measure::lineFromNScaleI(typed, kRatio);
            measure::FeetInchesText feetInches =
                measure::writeFeetInches(values.feet, values.inches);
            benchmark::DoNotOptimize(feetInches);
            // Two of the three below, as the source keeps its own text.
            std::string first =
                measure::Round3Dec(source == Column::MM ? values.nScaleM : values.mm);
            std::string second =
                measure::Round3Dec(source == Column::ModelInches ? values.nScaleM : values.nScaleI);
            benchmark::DoNotOptimize(first);
            benchmark::DoNotOptimize(second);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLines));
}
BENCHMARK(BM_ConvertFileBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
