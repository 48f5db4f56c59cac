// What the fuzz targets share: taking typed values out of the input bytes,
// stopping loudly when a property breaks, and the reference readers that the
// measure library is held against (the C library's strtod for the rounding,
// a few lines of grammar for the syntax).
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

// ---------------------------------------------------------------- failing

inline std::string& contextText() {
    static std::string text;
    return text;
}

// A description of the input under test, printed when a property breaks.
inline const std::string& context() {
    return contextText();
}

// Sets the description; with FUZZ_SHOW=1 in the environment every one is
// printed, which tells what each corpus file stands for.
inline void setContext(std::string text) {
    static const bool show = [] {
        const char* value = std::getenv("FUZZ_SHOW");
        return value != nullptr && std::string_view(value) == "1";
    }();
    contextText() = std::move(text);
    if (show) std::fprintf(stderr, "%s\n", contextText().c_str());
}

// The text with every byte outside printable ASCII written as \xNN.
inline std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\' && c != '"') {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

[[noreturn]] inline void fail(const char* property, const char* file, int line) {
    std::fprintf(stderr, "\nproperty broken at %s:%d: %s\n  input: %s\n", file, line, property,
                 context().c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::fuzz::fail(#condition, __FILE__, __LINE__))

// ---------------------------------------------------------------- doubles

inline std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The same double to the last bit, or NaN on both sides (a NaN's payload is
// the CPU's business, not the library's).
inline bool same(double a, double b) {
    return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b));
}

inline std::string describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a (%.17g)", value, value);
    return text;
}

// ---------------------------------------------------------------- input bytes

// Hands out the fuzzer's bytes front to back; past the end every byte is 0.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t remaining() const { return size_ - at_; }

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : std::uint8_t{0}; }

    // A number in [0, bound), bound at most 256.
    std::size_t below(std::size_t bound) { return byte() % bound; }

    std::uint64_t u64() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }

    // Eight bytes taken as a double: NaNs, infinities and subnormals included.
    double rawDouble() { return std::bit_cast<double>(u64()); }

    // The next `length` bytes (fewer at the end), in place.
    std::string_view text(std::size_t length) {
        length = std::min(length, remaining());
        const std::string_view view(reinterpret_cast<const char*>(data_) + at_, length);
        at_ += length;
        return view;
    }

    // A length byte, then that many bytes (at most maxLength).
    std::string_view shortText(std::size_t maxLength) { return text(below(maxLength + 1)); }

    // Everything left. It ends where the fuzzer's own buffer ends, so a read
    // past it is one past a heap block, which AddressSanitizer reports.
    std::string_view rest() { return text(remaining()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A copy of a text in a heap block of exactly its size: AddressSanitizer
// reports any read past its end.
class ExactCopy {
public:
    explicit ExactCopy(std::string_view text)
        : bytes_(std::make_unique<char[]>(text.size())), size_(text.size()) {
        std::copy(text.begin(), text.end(), bytes_.get());
    }
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

// ---------------------------------------------------------------- number syntax

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isSign(char c) {
    return c == '+' || c == '-';
}

// The blanks that readMeasure allows around a number.
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The blanks that readLeadingNumber skips wherever they stand.
constexpr bool isSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

inline std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Length of the longest beginning of the text that is a plain number:
// an optional sign, digits with an optional "." and at least one digit, then
// an optional exponent (e or E, an optional sign, at least one digit). 0 when
// no beginning is one.
inline std::size_t plainNumberLength(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (i < n && isSign(text[i])) ++i;
    std::size_t digits = 0;
    for (; i < n && isDigit(text[i]); ++i) ++digits;
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i) ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && isSign(text[j])) ++j;
        const std::size_t exponentDigits = j;
        while (j < n && isDigit(text[j])) ++j;
        if (j > exponentDigits) i = j;
    }
    return i;
}

inline bool isPlainNumber(std::string_view text) {
    return !text.empty() && plainNumberLength(text) == text.size();
}

// The correctly rounded double of a plain number, by the C library (the
// process stays in the "C" locale, so the period is the decimal point).
inline double referenceValue(std::string_view plain) {
    FUZZ_CHECK(isPlainNumber(plain));
    const std::string terminated(plain);
    char* end = nullptr;
    const double value = std::strtod(terminated.c_str(), &end);
    FUZZ_CHECK(end == terminated.c_str() + terminated.size());
    return value;
}

// What readMeasure must give under the default format: the number when the
// text is a plain number between blanks, +0 otherwise.
inline double referenceMeasure(std::string_view text) {
    const std::string_view body = trimBlanks(text);
    return isPlainNumber(body) ? referenceValue(body) : 0.0;
}

// What readLeadingNumber must give: space, tab and line feed taken out
// wherever they stand, then the longest beginning that is a plain number.
inline double referenceLeadingNumber(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (!isSkipped(c)) kept += c;
    const std::size_t length = plainNumberLength(kept);
    return length == 0 ? 0.0 : referenceValue(std::string_view(kept).substr(0, length));
}

// ---------------------------------------------------------------- exact integers

// Whether the decimal digits spell exactly the value of a finite, integral,
// non-negative double, checked in multiple-precision integers.
inline bool digitsSpell(std::string_view digits, double integral) {
    using Words = std::vector<std::uint32_t>;
    const auto trim = [](Words& words) {
        while (!words.empty() && words.back() == 0) words.pop_back();
    };

    Words fromDigits;
    for (const char c : digits) {
        if (!isDigit(c)) return false;
        std::uint64_t carry = static_cast<std::uint64_t>(c - '0');
        for (std::uint32_t& word : fromDigits) {
            const std::uint64_t x = std::uint64_t{word} * 10 + carry;
            word = static_cast<std::uint32_t>(x);
            carry = x >> 32;
        }
        if (carry != 0) fromDigits.push_back(static_cast<std::uint32_t>(carry));
    }
    trim(fromDigits);

    Words fromDouble;
    if (integral != 0) {
        int exponent = 0;
        // integral = mantissa * 2^(exponent - 53) with a 53-bit mantissa.
        const double fraction = std::frexp(integral, &exponent);
        auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
        int shift = exponent - 53;
        while (shift < 0) {
            if ((mantissa & 1) != 0) return false;  // not an integer
            mantissa >>= 1;
            ++shift;
        }
        fromDouble.assign(static_cast<std::size_t>(shift / 32) + 3, 0);
        const auto wordShift = static_cast<std::size_t>(shift / 32);
        const int bitShift = shift % 32;
        const std::uint64_t low = (mantissa & 0xffffffffu) << bitShift;
        const std::uint64_t high = ((mantissa >> 32) << bitShift) + (low >> 32);
        fromDouble[wordShift] = static_cast<std::uint32_t>(low);
        fromDouble[wordShift + 1] = static_cast<std::uint32_t>(high);
        fromDouble[wordShift + 2] = static_cast<std::uint32_t>(high >> 32);
        trim(fromDouble);
    }
    return fromDigits == fromDouble;
}

}  // namespace fuzz
