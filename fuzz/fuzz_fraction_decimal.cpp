// fractionDecimal on numerators and denominators drawn from the input: raw
// bit patterns, or denominators a few steps from the bounds at +/-0.001.
//
// There must be a result exactly when |denominator| > 0.001 strictly (never
// for NaN), and it must be numerator / denominator to the last bit.
#include "fuzz_support.h"
#include "measure/measure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ByteReader in(data, size);
    const double numerator = in.rawDouble();
    double denominator = 0;
    if (in.below(2) == 0) {
        denominator = in.rawDouble();
    } else {
        // Up to 16 representable steps either way from +/-0.001 or from zero.
        const std::uint8_t where = in.byte();
        denominator = (where & 1) != 0 ? 0.001 : 0.0;
        if ((where & 2) != 0) denominator = -denominator;
        const double toward = (where & 4) != 0 ? std::numeric_limits<double>::infinity()
                                               : -std::numeric_limits<double>::infinity();
        for (int step = (where >> 3) & 15; step > 0; --step)
            denominator = std::nextafter(denominator, toward);
    }
    fuzz::setContext("fractionDecimal(" + fuzz::describe(numerator) + ", " +
                     fuzz::describe(denominator) + ")");

    const auto result = measure::fractionDecimal(numerator, denominator);
    FUZZ_CHECK(result.has_value() == (std::fabs(denominator) > 0.001));
    if (result) FUZZ_CHECK(fuzz::same(*result, numerator / denominator));
    return 0;
}
