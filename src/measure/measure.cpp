#include "measure/measure.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

// Doubles must be evaluated in their own precision, or the last bits of the
// conversions would depend on the CPU's extended registers.
static_assert(FLT_EVAL_METHOD == 0, "measure needs plain double evaluation (SSE2 or alike)");

namespace measure {
namespace {

constexpr double kMMPerInch = 25.4;
constexpr double kInchesPerFoot = 12.0;
constexpr double kThousandths = 1000.0;
constexpr double kSixtyFourths = 64.0;
constexpr double kSmallestDenominator = 0.001;

constexpr bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// The blanks that readLeadingNumber skips inside a number.
constexpr bool isSkipped(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n';
}

constexpr bool isSign(char c) noexcept {
    return c == '+' || c == '-';
}

constexpr bool isExponentLetter(char c) noexcept {
    return c == 'e' || c == 'E';
}

// Whether a plain number "-?d*(.d*)?([eE][+-]?d+)?" that std::from_chars found out
// of range lies above the largest double rather than below the smallest.
bool overflows(std::string_view plain) noexcept {
    std::int64_t position = 0;  // digits read so far
    std::int64_t pointAt = -1;
    std::int64_t firstNonZero = -1;
    std::size_t i = plain.empty() || plain[0] != '-' ? 0 : 1;
    for (; i < plain.size() && !isExponentLetter(plain[i]); ++i) {
        if (plain[i] == '.') {
            pointAt = position;
            continue;
        }
        if (plain[i] != '0' && firstNonZero < 0) firstNonZero = position;
        ++position;
    }
    if (pointAt < 0) pointAt = position;
    if (firstNonZero < 0) return false;
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    if (i < plain.size()) {
        ++i;
        if (i < plain.size() && isSign(plain[i])) negativeExponent = plain[i++] == '-';
        constexpr std::int64_t saturation = std::int64_t{1} << 52;
        for (; i < plain.size(); ++i)
            if (exponent < saturation) exponent = exponent * 10 + (plain[i] - '0');
    }
    if (negativeExponent) exponent = -exponent;
    // The decimal exponent of the leading digit; out of range means around
    // 1e308 or below 1e-323, so its sign decides.
    return pointAt - firstNonZero - 1 + exponent > 0;
}

// Converts a plain number "-?d*(.d*)?([eE][+-]?d+)?" with at least one digit in
// its mantissa, or gives none when the text is not one whole such number.
std::optional<double> fromPlain(std::string_view plain) noexcept {
    double value = 0;
    const char* last = plain.data() + plain.size();
    const auto [ptr, ec] = std::from_chars(plain.data(), last, value);
    if (ptr != last) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // The standard library leaves the value alone here; give what
        // round-to-nearest gives.
        const bool negative = !plain.empty() && plain[0] == '-';
        const double magnitude = overflows(plain) ? HUGE_VAL : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

bool startsWithAt(std::string_view text, std::size_t at, std::string_view prefix) noexcept {
    if (text.size() - at < prefix.size()) return false;
    // Most separators are one character: no call to compare them.
    if (prefix.size() == 1) return text[at] == prefix[0];
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Length of the group separator standing at text[at], or 0.
std::size_t groupSeparatorAt(std::string_view text, std::size_t at, std::string_view group,
                             bool anySpace) noexcept {
    if (anySpace) {
        for (const std::string_view space : kGroupSpaces)
            if (startsWithAt(text, at, space)) return space.size();
        return 0;
    }
    if (!group.empty() && startsWithAt(text, at, group)) return group.size();
    return 0;
}

// The exact decimal digits of a whole, non-negative double.
std::string wholeDigits(double whole) {
    char buffer[DBL_MAX_10_EXP + 2];
    char* const last =
        whole < 0x1p64
            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(whole)).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0).ptr;
    return std::string(buffer, last);
}

// Divides a whole number written in decimal digits by 12, in place, keeping
// no leading zero (0 stays "0"), and gives the remainder. Exact for any
// number of digits, where a double could not hold the quotient.
unsigned divideDigitsBy12(std::string& digits) noexcept {
    unsigned remainder = 0;
    for (char& c : digits) {
        const unsigned partial = remainder * 10 + static_cast<unsigned>(c - '0');
        c = static_cast<char>('0' + partial / 12);
        remainder = partial % 12;
    }
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() - 1 : first);
    return remainder;
}

}  // namespace

bool groupsWithSpace(const NumberFormat& format) noexcept {
    for (const std::string_view space : kGroupSpaces)
        if (format.group == space) return true;
    return false;
}

std::optional<double> readNumber(std::string_view text, const NumberFormat& format) noexcept {
    const std::string_view body = trimmed(text);
    const std::string_view decimal =
        format.decimal.empty() ? "." : std::string_view{format.decimal};
    const std::string_view group = format.group;

    // In the plain notation, a body that begins with a digit or a period, after
    // an optional "-", is a number exactly when std::from_chars reads all of it:
    // from there on the two grammars are the same.
    if (group.empty() && decimal == ".") {
        const std::size_t first = !body.empty() && body[0] == '-' ? 1 : 0;
        if (first < body.size() && (isDigit(body[first]) || body[first] == '.'))
            return fromPlain(body);
    }

    const bool anySpace = groupsWithSpace(format);

    const std::size_t n = body.size();
    std::size_t i = 0;
    bool negative = false;
    bool plain = decimal == ".";  // from_chars can read the body as it stands
    if (i < n && isSign(body[i])) {
        negative = body[i] == '-';
        plain = plain && negative;
        ++i;
    }

    const std::size_t integerBegin = i;
    std::size_t digits = 0;
    std::size_t digitsInGroup = 0;
    bool grouped = false;
    while (i < n) {
        if (isDigit(body[i])) {
            ++digits;
            ++digitsInGroup;
            ++i;
            continue;
        }
        if (startsWithAt(body, i, decimal)) break;
        const std::size_t separator = groupSeparatorAt(body, i, group, anySpace);
        if (separator == 0) break;
        if (digitsInGroup == 0 || digitsInGroup > 3 || (grouped && digitsInGroup != 3))
            return std::nullopt;
        grouped = true;
        plain = false;
        digitsInGroup = 0;
        i += separator;
    }
    if (grouped && digitsInGroup != 3) return std::nullopt;
    const std::size_t integerEnd = i;

    std::size_t fractionBegin = i;
    if (i < n && startsWithAt(body, i, decimal)) {
        i += decimal.size();
        fractionBegin = i;
        while (i < n && isDigit(body[i])) {
            ++digits;
            ++i;
        }
    }
    const std::size_t fractionEnd = i;
    if (digits == 0) return std::nullopt;

    if (i < n && isExponentLetter(body[i])) {
        ++i;
        if (i < n && isSign(body[i])) ++i;
        const std::size_t exponentDigits = i;
        while (i < n && isDigit(body[i])) ++i;
        if (i == exponentDigits) return std::nullopt;
    }
    if (i != n) return std::nullopt;

    if (plain) return fromPlain(body);

    std::string spelled;
    spelled.reserve(n + 1);
    if (negative) spelled += '-';
    for (std::size_t k = integerBegin; k < integerEnd; ++k)
        if (isDigit(body[k])) spelled += body[k];
    spelled += '.';
    spelled.append(body.substr(fractionBegin, fractionEnd - fractionBegin));
    spelled.append(body.substr(fractionEnd));
    return fromPlain(spelled);
}

std::optional<std::string_view> ratioDigits(std::string_view text) noexcept {
    text = trimmed(text);
    const std::size_t mark = text.find_first_of(":/");
    if (mark == std::string_view::npos) return text;
    if (trimmed(text.substr(0, mark)) != "1") return std::nullopt;
    return trimmed(text.substr(mark + 1));
}

std::optional<double> readRatio(std::string_view text, const NumberFormat& format) noexcept {
    const std::optional<std::string_view> digits = ratioDigits(text);
    if (!digits) return std::nullopt;
    const std::optional<double> ratio = readNumber(*digits, format);
    if (!ratio || !isRatioInRange(*ratio)) return std::nullopt;
    return ratio;
}

double readMeasure(std::string_view text, const NumberFormat& format) noexcept {
    return readNumber(text, format).value_or(0);
}

double readLeadingNumber(std::string_view text) noexcept {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isSkipped(text[i])) ++i;
    const std::size_t start = i;

    // Every character taken into the number moves `taken` behind it; a blank
    // or a "+" in between means from_chars cannot read the span as it stands.
    std::size_t taken = start;
    bool contiguous = true;
    const auto take = [&](std::size_t at) {
        if (at != taken) contiguous = false;
        taken = at + 1;
    };
    const auto skipBlanks = [&] {
        while (i < n && isSkipped(text[i])) ++i;
    };

    if (i < n && isSign(text[i])) {
        if (text[i] == '+') contiguous = false;
        take(i++);
        skipBlanks();
    }
    std::size_t digits = 0;
    bool point = false;
    while (i < n) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        take(i++);
        skipBlanks();
    }
    if (digits == 0) return 0;
    std::size_t numberEnd = taken;
    bool numberContiguous = contiguous;

    if (i < n && isExponentLetter(text[i])) {
        take(i++);
        skipBlanks();
        if (i < n && isSign(text[i])) {
            take(i++);
            skipBlanks();
        }
        bool exponentDigits = false;
        while (i < n && isDigit(text[i])) {
            exponentDigits = true;
            take(i++);
            skipBlanks();
        }
        if (exponentDigits) {
            numberEnd = taken;
            numberContiguous = contiguous;
        }
    }

    const std::string_view number = text.substr(start, numberEnd - start);
    if (numberContiguous) return fromPlain(number).value_or(0);

    std::string spelled;
    spelled.reserve(number.size());
    for (std::size_t k = 0; k < number.size(); ++k) {
        const char c = number[k];
        if (isSkipped(c) || (k == 0 && c == '+')) continue;
        spelled += c;
    }
    return fromPlain(spelled).value_or(0);
}

Round3Text::Round3Text(double value) noexcept {
    const auto put = [this](std::string_view text) {
        std::copy(text.begin(), text.end(), text_.begin());
        size_ = text.size();
    };
    const double product = value * kThousandths;
    if (std::isnan(product) || std::isinf(product)) {
        put(std::isnan(product) ? "nan" : product > 0 ? "inf" : "-inf");
        return;
    }

    // Ties to even under the default rounding mode, which nothing here changes.
    const double rounded = std::nearbyint(product);
    const bool negative = rounded < 0;
    const double magnitude = std::fabs(rounded);
    char* last = text_.data();
    if (negative) *last++ = '-';

    if (magnitude < 0x1p64) {
        // The sign, the whole part (none when a negative value is above -1,
        // "0" for a positive one below 1), the period and three digits.
        const auto thousandths = static_cast<std::uint64_t>(magnitude);
        const std::uint64_t whole = thousandths / 1000;
        const auto fraction = static_cast<unsigned>(thousandths % 1000);
        if (whole != 0) {
            last = std::to_chars(last, text_.data() + text_.size(), whole).ptr;
        } else if (!negative) {
            *last++ = '0';
        }
        *last++ = '.';
        *last++ = static_cast<char>('0' + fraction / 100);
        *last++ = static_cast<char>('0' + fraction / 10 % 10);
        *last++ = static_cast<char>('0' + fraction % 10);
        size_ = static_cast<std::size_t>(last - text_.data());
        return;
    }

    // At least 20 digits, so no padding: the exact digits of the whole
    // number, the period before the last three. The largest finite double
    // has 309 integer digits.
    last =
        std::to_chars(last, text_.data() + text_.size() - 1, magnitude, std::chars_format::fixed, 0)
            .ptr;
    std::copy_backward(last - 3, last, last + 1);
    *(last - 3) = '.';
    size_ = static_cast<std::size_t>(last + 1 - text_.data());
}

std::string Round3Dec(double value) {
    return std::string(Round3Text(value).view());
}

std::string writeRatio(double ratio) {
    if (std::isnan(ratio)) return "nan";
    // Fixed notation and no precision: the shortest digits that read back to
    // the same double, never an exponent. The longest texts are those of the
    // small subnormals ("-0.", 323 zeros or fewer, up to 17 digits) and of the
    // largest doubles (a "-" and 309 digits).
    char buffer[400];
    char* const last =
        std::to_chars(buffer, buffer + sizeof buffer, ratio, std::chars_format::fixed).ptr;
    return std::string(buffer, last);
}

LineValues lineFromMM(double mm, double ratio) noexcept {
    LineValues line{};
    line.mm = mm;
    const double t = mm / kMMPerInch;
    line.nScaleI = t / ratio;
    line.nScaleM = mm / ratio;
    line.feet = std::trunc(t / kInchesPerFoot);
    line.inches = t - line.feet * kInchesPerFoot;
    return line;
}

LineValues lineFromNScaleI(double nScaleI, double ratio) noexcept {
    LineValues line{};
    line.nScaleI = nScaleI;
    line.nScaleM = nScaleI * kMMPerInch;
    line.mm = line.nScaleM * ratio;
    const double t = line.mm / kMMPerInch;
    line.feet = std::trunc(t / kInchesPerFoot);
    line.inches = t - line.feet * kInchesPerFoot;
    return line;
}

LineValues lineFromNScaleM(double nScaleM, double ratio) noexcept {
    LineValues line{};
    line.nScaleM = nScaleM;
    line.nScaleI = nScaleM / kMMPerInch;
    line.mm = nScaleM * ratio;
    const double t = line.mm / kMMPerInch;
    line.feet = std::trunc(t / kInchesPerFoot);
    line.inches = t - line.feet * kInchesPerFoot;
    return line;
}

LineValues lineFromFeetInches(double feet, double inches, double ratio) noexcept {
    LineValues line{};
    line.feet = feet;
    line.inches = inches;
    const double t = inches + feet * kInchesPerFoot;
    line.mm = t * kMMPerInch;
    line.nScaleI = t / ratio;
    line.nScaleM = line.mm / ratio;
    return line;
}

FeetInchesDigits feetInchesDigits(double feet, double inches) noexcept {
    using namespace std::string_view_literals;
    FeetInchesDigits digits{Round3Text(feet), Round3Text(inches)};
    // Compared as views: a length check first, then a few bytes.
    if (digits.inches.view() == "12.000"sv) {
        digits.feet = Round3Text(feet + 1);
        digits.inches = Round3Text(0);
    } else if (digits.inches.view() == "-12.000"sv) {
        digits.feet = Round3Text(feet - 1);
        digits.inches = Round3Text(0);
    }
    return digits;
}

FeetInchesText writeFeetInches(double feet, double inches) {
    const FeetInchesDigits digits = feetInchesDigits(feet, inches);
    return {std::string(digits.feet.view()), std::string(digits.inches.view())};
}

std::string writeInches64(double inches, bool withFeet) {
    if (!std::isfinite(inches * kThousandths)) return Round3Dec(inches);

    // Scaling by 64 is exact, so the only rounding is that of nearbyint (ties
    // to even under the default rounding mode). Dividing by 64 is exact too,
    // and the 64ths left over are a whole number from 0 to 63.
    const double n = std::nearbyint(inches * kSixtyFourths);
    if (n == 0) return "0 in";
    const double magnitude = std::fabs(n);
    const double whole = std::trunc(magnitude / kSixtyFourths);
    auto numerator = static_cast<unsigned>(magnitude - whole * kSixtyFourths);
    auto denominator = static_cast<unsigned>(kSixtyFourths);
    while (numerator != 0 && numerator % 2 == 0) {
        numerator /= 2;
        denominator /= 2;
    }

    std::string text;
    if (n < 0) text += '-';
    std::string wholeInches = wholeDigits(whole);
    if (withFeet) {
        const unsigned inchesLeft = divideDigitsBy12(wholeInches);
        if (wholeInches != "0") {
            text += wholeInches;
            text += " ft ";
        }
        wholeInches = std::to_string(inchesLeft);
    }
    if (wholeInches != "0" || numerator == 0) text += wholeInches;
    if (numerator != 0) {
        if (wholeInches != "0") text += ' ';
        text += std::to_string(numerator);
        text += '/';
        text += std::to_string(denominator);
    }
    text += " in";
    return text;
}

std::optional<double> fractionDecimal(double numerator, double denominator) noexcept {
    if (denominator < -kSmallestDenominator || denominator > kSmallestDenominator)
        return numerator / denominator;
    return std::nullopt;
}

double enlargement(double fromRatio, double toRatio) noexcept {
    constexpr double kPercent = 100.0;
    return fromRatio / toRatio * kPercent;
}

std::optional<CopierPlan> copierPlan(double percent) noexcept {
    constexpr double kHundredths = 100.0;
    constexpr long long kOneToOne = 10000, kMostInOneCopy = 20000;
    // Ties to even under the default rounding mode, which nothing here changes.
    const double rounded = std::nearbyint(percent * kHundredths);
    // Written so that NaN fails too.
    if (!(rounded >= 0 && rounded <= 0x1p53)) return std::nullopt;
    const auto total = static_cast<long long>(rounded);
    if (total <= kMostInOneCopy) return CopierPlan{total, 0, total};

    // 20000 * 2^39 is above 2^53, so the shift never overflows.
    int steps = 1;
    while (total > (kMostInOneCopy << steps)) ++steps;
    const long long divisor = 1LL << steps;
    const long long last = (total + divisor / 2) / divisor;
    if (last == kOneToOne) return CopierPlan{total, steps - 1, kMostInOneCopy};
    return CopierPlan{total, steps, last};
}

std::string writeHundredths(long long hundredths) {
    // Unsigned, so that the most negative integer has a magnitude too.
    const unsigned long long magnitude = hundredths < 0
                                             ? 0ULL - static_cast<unsigned long long>(hundredths)
                                             : static_cast<unsigned long long>(hundredths);
    const auto fraction = static_cast<unsigned>(magnitude % 100);
    char buffer[1 + 20 + 3];
    char* last = buffer;
    if (hundredths < 0) *last++ = '-';
    last = std::to_chars(last, buffer + sizeof buffer, magnitude / 100).ptr;
    *last++ = '.';
    *last++ = static_cast<char>('0' + fraction / 10);
    *last++ = static_cast<char>('0' + fraction % 10);
    return std::string(buffer, last);
}

}  // namespace measure
