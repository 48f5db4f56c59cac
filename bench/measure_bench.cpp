// Benchmarks of the measure library. Each timed function stands beside a
// baseline doing the least work that gives the same kind of result, so that
// tools/bench can report their ratio; the conversions are reported alone.
//
// Every iteration handles the whole set of inputs, so the time of one
// iteration is that of the set.

#include "measure/measure.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Values as they come out of the conversions and into the boxes: small ones,
// negatives above -1, thousands, and a few that round on an exact half.
std::vector<double> roundValues() {
    return {0.15875, 0.5,    3.175,  9.525,  25.4,   12.7,      0.009921875, 1.5875,
            -0.5,    -0.25,  -0.003, 1000.0, 3200.0, 12345.678, 4064.0,      304.8,
            0.0025,  0.0035, 2.0005, 0.0,    1234.5, -0.0625,   72.5,        160.0};
}

// Texts as typed into the boxes, all in the plain notation.
std::vector<std::string> typedTexts() {
    return {"25.4",  "1000",  "-3.5",  "0.15875", "1e3",   "12345.678", "160",   "0.5",
            "3.175", "-0.25", "304.8", "2.54e1",  "9.525", "12",        "0.001", "72.5"};
}

void BM_Round3Dec(benchmark::State& state) {
    const std::vector<double> values = roundValues();
    for (auto _ : state) {
        for (const double value : values) {
            std::string text = measure::Round3Dec(value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Round3Dec);

// The same rounded integer written with std::to_chars into a buffer and made
// into a std::string, so that both allocate alike.
void BM_Round3DecBaseline(benchmark::State& state) {
    const std::vector<double> values = roundValues();
    for (auto _ : state) {
        for (const double value : values) {
            std::array<char, 24> buffer{};
            const auto rounded = static_cast<std::int64_t>(std::nearbyint(value * 1000.0));
            const auto result =
                std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded);
            std::string text(buffer.data(), result.ptr);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_Round3DecBaseline);

void BM_ReadMeasure(benchmark::State& state) {
    const std::vector<std::string> texts = typedTexts();
    const measure::NumberFormat format;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = measure::readMeasure(text, format);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ReadMeasure);

void BM_ReadLeadingNumber(benchmark::State& state) {
    const std::vector<std::string> texts = typedTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = measure::readLeadingNumber(text);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_ReadLeadingNumber);

// The baseline of both readers: std::from_chars on the same texts.
void BM_FromCharsBaseline(benchmark::State& state) {
    const std::vector<std::string> texts = typedTexts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = 0;
            const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(result.ec);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_FromCharsBaseline);

// The ratio is read from a variable the compiler cannot see through, as the
// window's scale is.
template <measure::LineValues (*convert)(double, double)>
void convertEach(benchmark::State& state, double ratio) {
    const std::vector<double> values = roundValues();
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(ratio);
            measure::LineValues line = convert(value, ratio);
            benchmark::DoNotOptimize(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void BM_LineFromMM(benchmark::State& state) {
    convertEach<measure::lineFromMM>(state, 160);
}
BENCHMARK(BM_LineFromMM);

// The same conversion at HO's ratio: a ratio other than 160 costs nothing more.
void BM_LineFromMMAtHO(benchmark::State& state) {
    convertEach<measure::lineFromMM>(state, 87.1);
}
BENCHMARK(BM_LineFromMMAtHO);

void BM_LineFromNScaleM(benchmark::State& state) {
    convertEach<measure::lineFromNScaleM>(state, 160);
}
BENCHMARK(BM_LineFromNScaleM);

void BM_LineFromNScaleI(benchmark::State& state) {
    convertEach<measure::lineFromNScaleI>(state, 160);
}
BENCHMARK(BM_LineFromNScaleI);

void BM_LineFromNScaleIAtHO(benchmark::State& state) {
    convertEach<measure::lineFromNScaleI>(state, 87.1);
}
BENCHMARK(BM_LineFromNScaleIAtHO);

void BM_LineFromFeetInches(benchmark::State& state) {
    // Whole feet and the inches left over, as a user types them.
    struct FeetInches {
        double feet, inches;
    };
    std::vector<FeetInches> lengths;
    for (const double value : roundValues()) {
        const double feet = std::trunc(value / 12.0);
        lengths.push_back({feet, value - feet * 12.0});
    }
    for (auto _ : state) {
        for (const FeetInches& length : lengths) {
            measure::LineValues line = measure::lineFromFeetInches(length.feet, length.inches);
            benchmark::DoNotOptimize(line);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lengths.size()));
}
BENCHMARK(BM_LineFromFeetInches);

// Feet and remainders as the conversions give them, a few of which round to a
// whole foot and carry.
std::vector<measure::LineValues> feetAndInches() {
    std::vector<measure::LineValues> lines;
    for (const double value : roundValues()) lines.push_back(measure::lineFromNScaleI(value));
    for (const double value : {0.75, 0.15, 0.3, 1.5, -0.15})
        lines.push_back(measure::lineFromNScaleI(value));
    return lines;
}

void BM_WriteFeetInches(benchmark::State& state) {
    const std::vector<measure::LineValues> lines = feetAndInches();
    for (auto _ : state) {
        for (const measure::LineValues& line : lines) {
            measure::FeetInchesText text = measure::writeFeetInches(line.feet, line.inches);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_WriteFeetInches);

// What the line wrote before: Round3Dec of each.
void BM_WriteFeetInchesBaseline(benchmark::State& state) {
    const std::vector<measure::LineValues> lines = feetAndInches();
    for (auto _ : state) {
        for (const measure::LineValues& line : lines) {
            std::string feet = measure::Round3Dec(line.feet);
            std::string inches = measure::Round3Dec(line.inches);
            benchmark::DoNotOptimize(feet);
            benchmark::DoNotOptimize(inches);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_WriteFeetInchesBaseline);

}  // namespace
