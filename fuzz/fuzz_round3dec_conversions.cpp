// Round3Dec and the four conversions of a line, from doubles drawn from the
// input: raw bit patterns (NaNs, infinities, subnormals), or thousandths,
// halves of thousandths and scaled integers, which reach the rounding ties
// and the everyday range that raw bits seldom hit.
//
// Round3Dec must write "nan", "inf" or "-inf" exactly when value * 1000 is
// not finite, and otherwise -?[0-9]*\.[0-9]{3} spelling n = value * 1000
// rounded half to even, digit for digit, which readMeasure reads back as
// n / 1000 (as +0 when n is a zero of either sign).
//
// Each conversion must give back its input field unchanged, compute the other
// fields exactly as the header's steps do, keep them finite when the input is
// finite and at most 1e300 in size, and split lengths below 2^53 inches into
// whole feet and a remainder of the same sign.
#include "fuzz_support.h"
#include "measure/measure.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzz::ByteReader;
using measure::LineValues;

double drawDouble(ByteReader& in) {
    switch (in.below(4)) {
        case 0:
            return in.rawDouble();
        case 1:  // thousandths
            return static_cast<double>(static_cast<std::int64_t>(in.u64())) / 1000.0;
        case 2:  // a half thousandth past a thousandth: the ties of Round3Dec
            return (static_cast<double>(static_cast<std::int32_t>(in.u64())) + 0.5) / 1000.0;
        default: {  // an integer scaled by a modest power of two
            const double mantissa = static_cast<double>(static_cast<std::int64_t>(in.u64()) >> 11);
            return std::ldexp(mantissa, static_cast<int>(in.below(100)) - 80);
        }
    }
}

void checkRound(double value) {
    const std::string text = measure::Round3Dec(value);
    fuzz::setContext("Round3Dec(" + fuzz::describe(value) + ") = \"" + fuzz::escaped(text) + "\"");

    const double product = value * 1000.0;
    if (std::isnan(product)) {
        FUZZ_CHECK(text == "nan");
        return;
    }
    if (std::isinf(product)) {
        FUZZ_CHECK(text == (product > 0 ? "inf" : "-inf"));
        return;
    }

    // Shape: -?[0-9]*\.[0-9]{3}, a digit before the period unless a "-"
    // stands there, and no zero in front of the integer digits that padding
    // did not need.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view unsigned_ = std::string_view(text).substr(negative ? 1 : 0);
    FUZZ_CHECK(unsigned_.size() >= 4);
    const std::size_t pointAt = unsigned_.size() - 4;
    FUZZ_CHECK(unsigned_[pointAt] == '.');
    const std::string_view integer = unsigned_.substr(0, pointAt);
    const std::string_view fraction = unsigned_.substr(pointAt + 1);
    for (const char c : integer) FUZZ_CHECK(fuzz::isDigit(c));
    for (const char c : fraction) FUZZ_CHECK(fuzz::isDigit(c));
    if (!negative) FUZZ_CHECK(!integer.empty());
    if (integer.size() > 1 || (negative && !integer.empty())) FUZZ_CHECK(integer.front() != '0');

    // Value: the digits are exactly |n|, with the sign of n.
    const double n = std::nearbyint(product);
    FUZZ_CHECK(negative == (n < 0));
    const std::string digits = std::string(integer) + std::string(fraction);
    FUZZ_CHECK(fuzz::digitsSpell(digits, std::fabs(n)));

    // Rounding, apart from nearbyint: below 2^52 the product has a fraction
    // part to round, and the subtraction here is exact.
    if (std::fabs(product) < 0x1p52) {
        double written = 0;
        for (const char c : digits) written = written * 10 + (c - '0');
        if (negative) written = -written;
        const double off = std::fabs(product - written);
        FUZZ_CHECK(off < 0.5 || (off == 0.5 && std::fmod(written, 2.0) == 0));
    }

    // Reading it back gives n / 1000, the division rounded once.
    const double expected = n == 0 ? 0.0 : n / 1000.0;
    FUZZ_CHECK(fuzz::bits(measure::readMeasure(text)) == fuzz::bits(expected));
    FUZZ_CHECK(fuzz::bits(measure::readLeadingNumber(text)) == fuzz::bits(expected));
}

bool sameLine(const LineValues& a, const LineValues& b) {
    return fuzz::same(a.feet, b.feet) && fuzz::same(a.inches, b.inches) && fuzz::same(a.mm, b.mm) &&
           fuzz::same(a.nScaleM, b.nScaleM) && fuzz::same(a.nScaleI, b.nScaleI);
}

bool notHuge(double value) {
    return std::isfinite(value) && std::fabs(value) <= 1e300;
}

bool allFinite(const LineValues& line) {
    return std::isfinite(line.feet) && std::isfinite(line.inches) && std::isfinite(line.mm) &&
           std::isfinite(line.nScaleM) && std::isfinite(line.nScaleI);
}

// Feet and inches from prototype inches t, by the header's steps, and what
// must hold of them: whole feet, and below 2^53 inches a remainder with the
// length's sign and less than a foot.
void splitFeet(double t, LineValues& line) {
    const double feet = std::trunc(t / 12.0);
    const double timesTwelve = feet * 12.0;
    line.feet = feet;
    line.inches = t - timesTwelve;
}

void checkSplit(double t, const LineValues& line) {
    if (!(std::fabs(t) < 0x1p53)) return;
    FUZZ_CHECK(line.feet == std::trunc(line.feet));
    FUZZ_CHECK(line.inches == 0 || std::signbit(line.inches) == std::signbit(t));
    FUZZ_CHECK(std::fabs(line.inches) < 12.0);
}

void checkConversions(double value, double other) {
    const std::string input = fuzz::describe(value);
    {
        fuzz::setContext("lineFromMM(" + input + ")");
        const LineValues got = measure::lineFromMM(value);
        LineValues want{};
        want.mm = value;
        const double t = value / 25.4;
        want.nScaleI = t / 160.0;
        want.nScaleM = value / 160.0;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.mm) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (notHuge(value)) FUZZ_CHECK(allFinite(got));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromNScaleI(" + input + ")");
        const LineValues got = measure::lineFromNScaleI(value);
        LineValues want{};
        want.nScaleI = value;
        want.nScaleM = value * 25.4;
        want.mm = want.nScaleM * 160.0;
        const double t = want.mm / 25.4;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.nScaleI) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (notHuge(value)) FUZZ_CHECK(allFinite(got));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromNScaleM(" + input + ")");
        const LineValues got = measure::lineFromNScaleM(value);
        LineValues want{};
        want.nScaleM = value;
        want.nScaleI = value / 25.4;
        want.mm = value * 160.0;
        const double t = want.mm / 25.4;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.nScaleM) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (notHuge(value)) FUZZ_CHECK(allFinite(got));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromFeetInches(" + input + ", " + fuzz::describe(other) + ")");
        const LineValues got = measure::lineFromFeetInches(value, other);
        LineValues want{};
        want.feet = value;
        want.inches = other;
        const double feetInInches = value * 12.0;
        const double t = other + feetInInches;
        want.mm = t * 25.4;
        want.nScaleI = t / 160.0;
        want.nScaleM = want.mm / 160.0;
        FUZZ_CHECK(fuzz::bits(got.feet) == fuzz::bits(value));
        FUZZ_CHECK(fuzz::bits(got.inches) == fuzz::bits(other));
        FUZZ_CHECK(sameLine(got, want));
        if (notHuge(value) && notHuge(other)) FUZZ_CHECK(allFinite(got));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const double value = drawDouble(in);
    const double other = drawDouble(in);
    checkRound(value);
    checkConversions(value, other);
    // Every field of a line goes through Round3Dec in the window.
    for (const LineValues& line : {measure::lineFromMM(value), measure::lineFromNScaleI(value),
                                   measure::lineFromFeetInches(value, other)}) {
        checkRound(line.feet);
        checkRound(line.inches);
        checkRound(line.nScaleM);
        checkRound(line.nScaleI);
    }
    return 0;
}
