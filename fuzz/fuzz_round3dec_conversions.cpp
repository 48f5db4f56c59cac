// Round3Dec, the four conversions of a line, and the texts written from a
// line (writeFeetInches, writeInches64), from doubles drawn from the input:
// raw bit patterns (NaNs, infinities, subnormals), or thousandths, halves of
// thousandths and scaled integers, which reach the rounding ties and the
// everyday range that raw bits seldom hit. A third draw picks the ratio: the
// default, a preset scale, any ratio of the accepted range, or raw bits; an
// input that ends before it converts at the default ratio.
//
// Round3Dec must write "nan", "inf" or "-inf" exactly when value * 1000 is
// not finite, and otherwise -?[0-9]*\.[0-9]{3} spelling n = value * 1000
// rounded half to even, digit for digit, which readMeasure reads back as
// n / 1000 (as +0 when n is a zero of either sign).
//
// Each conversion must give back its input field unchanged, compute the other
// fields exactly as the header's steps do with the ratio, give the same bits
// at ratio 160 as with the default, keep them finite when the input is finite
// and at most 1e300 in size and the ratio is accepted, and split lengths
// below 2^53 inches into whole feet and a remainder of the same sign.
//
// writeFeetInches must never show inches of "12.000" or "-12.000", and must
// write what Round3Dec writes unless it carries. writeInches64 must write
// what Round3Dec writes when that is "inf", "-inf" or "nan", and otherwise a
// text of whole feet, inches below 12 and a reduced fraction of 64ths whose
// exact value is the length rounded to the nearest 64th, ties to even.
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

double drawRatio(ByteReader& in) {
    switch (in.below(4)) {
        case 0:
            return 160;
        case 1:
            return measure::kScales[in.below(std::size(measure::kScales))].ratio;
        case 2: {  // anywhere in the accepted range, both ends included
            const double unit = static_cast<double>(in.u64() >> 11) * 0x1p-53;
            const double ratio =
                measure::kMinRatio + unit * (measure::kMaxRatio - measure::kMinRatio);
            return in.below(8) == 0 ? (unit < 0.5 ? measure::kMinRatio : measure::kMaxRatio)
                                    : ratio;
        }
        default:
            return in.rawDouble();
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

bool acceptedRatio(double ratio) {
    return ratio >= measure::kMinRatio && ratio <= measure::kMaxRatio;
}

void checkConversions(double value, double other, double ratio) {
    const std::string input = fuzz::describe(value);
    const std::string atRatio = ", ratio " + fuzz::describe(ratio);
    const bool finiteExpected = notHuge(value) && acceptedRatio(ratio);
    {
        fuzz::setContext("lineFromMM(" + input + atRatio + ")");
        const LineValues got = measure::lineFromMM(value, ratio);
        LineValues want{};
        want.mm = value;
        const double t = value / 25.4;
        want.nScaleI = t / ratio;
        want.nScaleM = value / ratio;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.mm) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (finiteExpected) FUZZ_CHECK(allFinite(got));
        if (ratio == 160) FUZZ_CHECK(sameLine(got, measure::lineFromMM(value)));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromNScaleI(" + input + atRatio + ")");
        const LineValues got = measure::lineFromNScaleI(value, ratio);
        LineValues want{};
        want.nScaleI = value;
        want.nScaleM = value * 25.4;
        want.mm = want.nScaleM * ratio;
        const double t = want.mm / 25.4;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.nScaleI) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (finiteExpected) FUZZ_CHECK(allFinite(got));
        if (ratio == 160) FUZZ_CHECK(sameLine(got, measure::lineFromNScaleI(value)));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromNScaleM(" + input + atRatio + ")");
        const LineValues got = measure::lineFromNScaleM(value, ratio);
        LineValues want{};
        want.nScaleM = value;
        want.nScaleI = value / 25.4;
        want.mm = value * ratio;
        const double t = want.mm / 25.4;
        splitFeet(t, want);
        FUZZ_CHECK(fuzz::bits(got.nScaleM) == fuzz::bits(value));
        FUZZ_CHECK(sameLine(got, want));
        if (finiteExpected) FUZZ_CHECK(allFinite(got));
        if (ratio == 160) FUZZ_CHECK(sameLine(got, measure::lineFromNScaleM(value)));
        checkSplit(t, got);
    }
    {
        fuzz::setContext("lineFromFeetInches(" + input + ", " + fuzz::describe(other) + atRatio +
                         ")");
        const LineValues got = measure::lineFromFeetInches(value, other, ratio);
        LineValues want{};
        want.feet = value;
        want.inches = other;
        const double feetInInches = value * 12.0;
        const double t = other + feetInInches;
        want.mm = t * 25.4;
        want.nScaleI = t / ratio;
        want.nScaleM = want.mm / ratio;
        FUZZ_CHECK(fuzz::bits(got.feet) == fuzz::bits(value));
        FUZZ_CHECK(fuzz::bits(got.inches) == fuzz::bits(other));
        FUZZ_CHECK(sameLine(got, want));
        if (finiteExpected && notHuge(other)) FUZZ_CHECK(allFinite(got));
        if (ratio == 160) FUZZ_CHECK(sameLine(got, measure::lineFromFeetInches(value, other)));
    }
}

void checkFeetInches(double feet, double inches) {
    const measure::FeetInchesText text = measure::writeFeetInches(feet, inches);
    fuzz::setContext("writeFeetInches(" + fuzz::describe(feet) + ", " + fuzz::describe(inches) +
                     ") = \"" + text.feet + "\", \"" + text.inches + "\"");
    FUZZ_CHECK(text.inches != "12.000" && text.inches != "-12.000");
    const std::string alone = measure::Round3Dec(inches);
    if (alone == "12.000") {
        FUZZ_CHECK(text.feet == measure::Round3Dec(feet + 1) && text.inches == "0.000");
    } else if (alone == "-12.000") {
        FUZZ_CHECK(text.feet == measure::Round3Dec(feet - 1) && text.inches == "0.000");
    } else {
        FUZZ_CHECK(text.feet == measure::Round3Dec(feet) && text.inches == alone);
    }
}

// Takes the leading decimal digits off the text ("" when there are none).
std::string_view takeDigits(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && fuzz::isDigit(text[length])) ++length;
    const std::string_view digits = text.substr(0, length);
    text.remove_prefix(length);
    return digits;
}

// The value of at most two decimal digits.
unsigned smallNumber(std::string_view digits) {
    unsigned value = 0;
    for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

bool takePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// digits * 12 + add, in decimal digits.
std::string timesTwelvePlus(std::string_view digits, unsigned add) {
    std::string out(digits.size() + 2, '0');
    unsigned carry = add;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const unsigned x = static_cast<unsigned>(digits[i] - '0') * 12 + carry;
        out[i + 2] = static_cast<char>('0' + x % 10);
        carry = x / 10;
    }
    out[1] = static_cast<char>('0' + carry % 10);
    out[0] = static_cast<char>('0' + carry / 10);
    const std::size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
}

// A 64th reduced: "N/D" with D a power of two from 2 to 64 and N odd below
// it. Gives the numerator in 64ths, or 0 when the text is no such fraction.
unsigned takeFraction(std::string_view& text) {
    const std::string_view numerator = takeDigits(text);
    if (numerator.empty() || numerator.size() > 2 || !takePrefix(text, "/")) return 0;
    const std::string_view denominator = takeDigits(text);
    if (denominator.empty() || denominator.size() > 2) return 0;
    const unsigned n = smallNumber(numerator);
    const unsigned d = smallNumber(denominator);
    if (d < 2 || d > 64 || 64 % d != 0 || n % 2 == 0 || n >= d) return 0;
    return n * (64 / d);
}

void checkInches64(double inches) {
    const std::string plain = measure::writeInches64(inches, false);
    const std::string withFeet = measure::writeInches64(inches, true);
    fuzz::setContext("writeInches64(" + fuzz::describe(inches) + ") = \"" + plain + "\", \"" +
                     withFeet + "\"");
    const std::string round = measure::Round3Dec(inches);
    if (round == "inf" || round == "-inf" || round == "nan") {
        FUZZ_CHECK(plain == round && withFeet == round);
        return;
    }
    const double n = std::nearbyint(inches * 64);
    if (n == 0) {
        FUZZ_CHECK(plain == "0 in" && withFeet == "0 in");
        return;
    }
    const double whole = std::trunc(std::fabs(n) / 64);
    const auto sixtyFourths = static_cast<unsigned>(std::fabs(n) - whole * 64);
    const std::string_view sign = n < 0 ? "-" : "";

    // Without feet: "W in", "W N/D in" or "N/D in" (when W is 0).
    std::string_view rest = plain;
    FUZZ_CHECK(takePrefix(rest, sign));
    std::string_view wholeDigits = "0";
    if (whole != 0) {
        wholeDigits = takeDigits(rest);
        FUZZ_CHECK(fuzz::digitsSpell(wholeDigits, whole) && wholeDigits.front() != '0');
        if (sixtyFourths != 0) FUZZ_CHECK(takePrefix(rest, " "));
    }
    if (sixtyFourths != 0) FUZZ_CHECK(takeFraction(rest) == sixtyFourths);
    FUZZ_CHECK(rest == " in");

    // With feet: "F ft " before the same when there are whole feet, with the
    // inches below 12 (fmod is exact); F * 12 + inches gives W back, digit for
    // digit, however many digits F has.
    rest = withFeet;
    FUZZ_CHECK(takePrefix(rest, sign));
    std::string_view feetDigits;
    if (whole >= 12) {
        feetDigits = takeDigits(rest);
        FUZZ_CHECK(!feetDigits.empty() && feetDigits.front() != '0');
        FUZZ_CHECK(takePrefix(rest, " ft "));
    }
    const auto inch = static_cast<unsigned>(std::fmod(whole, 12.0));
    if (inch != 0 || sixtyFourths == 0) {
        const std::string_view inchDigits = takeDigits(rest);
        FUZZ_CHECK(!inchDigits.empty() && inchDigits.size() <= 2);
        FUZZ_CHECK(inchDigits == std::to_string(inch));
        if (sixtyFourths != 0) FUZZ_CHECK(takePrefix(rest, " "));
    }
    if (sixtyFourths != 0) FUZZ_CHECK(takeFraction(rest) == sixtyFourths);
    FUZZ_CHECK(rest == " in");
    FUZZ_CHECK(timesTwelvePlus(feetDigits, inch) == wholeDigits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const double value = drawDouble(in);
    const double other = drawDouble(in);
    const double ratio = drawRatio(in);
    checkRound(value);
    checkConversions(value, other, ratio);
    checkInches64(value);
    // Every field of a line goes through Round3Dec in the window, the feet
    // and inches through writeFeetInches, and the prototype and model inches
    // may show in 64ths.
    for (const LineValues& line :
         {measure::lineFromMM(value, ratio), measure::lineFromNScaleI(value, ratio),
          measure::lineFromNScaleM(value, ratio),
          measure::lineFromFeetInches(value, other, ratio)}) {
        checkRound(line.feet);
        checkRound(line.inches);
        checkRound(line.nScaleM);
        checkRound(line.nScaleI);
        checkFeetInches(line.feet, line.inches);
        checkInches64(line.mm / 25.4);
        checkInches64(line.nScaleI);
    }
    return 0;
}
