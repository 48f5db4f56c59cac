// readMeasure under a number format drawn from the input.
//
// The first byte picks the format, from a table of real ones or spelled out
// by the next bytes (any bytes, empty ones, broken UTF-8). Then either:
//  - raw: the rest of the input is the text. Under the default format the
//    result must be exactly the reference's (the number when the text is a
//    plain number between blanks, +0 otherwise); under any other sound format
//    a result other than +0 must be what the default format reads once the
//    separators are spelled the plain way.
//  - built: the bytes describe a number (sign, digits, grouping, fraction,
//    exponent, blanks around), which is written in the format and in the plain
//    notation; both must read to the correctly rounded value, or to +0 when
//    the description is not a number (bad grouping, no digits, an exponent
//    without digits). A blank put inside it must give +0.
#include "fuzz_support.h"
#include "measure/measure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::ByteReader;
using measure::NumberFormat;

struct Symbols {
    std::string_view decimal, group;
};

// Decimal and group separators as locales spell them, and a few odd ones.
constexpr std::array kFormats{
    Symbols{".", ""},                             // the default
    Symbols{"", ""},                              // empty decimal: the period
    Symbols{",", "."},                            // German
    Symbols{",", "\u00A0"},                       // no-break space group
    Symbols{",", "\u202F"},                       // narrow no-break space group
    Symbols{".", ","},                            // English
    Symbols{".", "'"},                            // Swiss
    Symbols{".", "\u2019"},                       // Swiss, typographic
    Symbols{"\u066B", "\u066C"},                  // Arabic
    Symbols{",", " "},                            // a plain space group
    Symbols{",", ""},                             // comma, no groups
    Symbols{"", ","},                             // empty decimal with a group
    Symbols{"\u00B7", "\u2009"},                  // middle dot and thin space
    Symbols{"\xF0\x9F\x94\xB8", "\xE3\x80\x80"},  // four- and three-byte symbols
    Symbols{"..", "."},                           // the group is a prefix of the decimal
    Symbols{"\xC2", "\xC2\xA0"},                  // a broken character
};

std::string_view effectiveDecimal(const NumberFormat& format) {
    return format.decimal.empty() ? std::string_view(".") : std::string_view(format.decimal);
}

bool isDefault(const NumberFormat& format) {
    return effectiveDecimal(format) == "." && format.group.empty();
}

// The texts read as a group separator under the format: every one of the
// spaces where it groups with a space, else its own (none when empty).
std::vector<std::string_view> groupSpellings(const NumberFormat& format) {
    if (measure::groupsWithSpace(format))
        return {std::begin(measure::kGroupSpaces), std::end(measure::kGroupSpaces)};
    if (format.group.empty()) return {};
    return {format.group};
}

// Whether the header's grammar reads texts under this format one way only:
// no separator holds a digit, sign, exponent letter or blank (a group of one
// plain space aside), and no group separator begins the decimal one or is
// begun by it.
bool isSound(const NumberFormat& format) {
    const std::string_view decimal = effectiveDecimal(format);
    const auto clean = [](std::string_view symbol) {
        for (const char c : symbol)
            if (fuzz::isDigit(c) || fuzz::isSign(c) || c == 'e' || c == 'E' || fuzz::isBlank(c))
                return false;
        return true;
    };
    if (!clean(decimal)) return false;
    for (const std::string_view group : groupSpellings(format)) {
        if (!(clean(group) || group == " ")) return false;
        if (decimal.starts_with(group) || group.starts_with(decimal)) return false;
    }
    return true;
}

NumberFormat chooseFormat(ByteReader& in) {
    const std::size_t pick = in.below(kFormats.size() + 2);
    if (pick < kFormats.size())
        return NumberFormat{std::string(kFormats[pick].decimal), std::string(kFormats[pick].group)};
    NumberFormat format;
    format.decimal = std::string(in.shortText(4));
    format.group = std::string(in.shortText(4));
    return format;
}

void describe(const NumberFormat& format, std::string_view text) {
    fuzz::setContext("decimal \"" + fuzz::escaped(format.decimal) + "\" group \"" +
                     fuzz::escaped(format.group) + "\" text \"" + fuzz::escaped(text) + "\"");
}

// The accepted text with its separators spelled the plain way: blanks around
// dropped, the decimal separator as ".", group separators left out. Scans as
// readMeasure's grammar does: at each place the decimal separator first.
std::string spelledPlain(std::string_view text, const NumberFormat& format) {
    const std::string_view body = fuzz::trimBlanks(text);
    const std::string_view decimal = effectiveDecimal(format);
    const std::vector<std::string_view> groups = groupSpellings(format);
    std::string plain;
    for (std::size_t i = 0; i < body.size();) {
        const std::string_view here = body.substr(i);
        if (here.starts_with(decimal)) {
            plain += '.';
            i += decimal.size();
            continue;
        }
        std::size_t skipped = 0;
        for (const std::string_view group : groups)
            if (here.starts_with(group)) skipped = group.size();
        if (skipped != 0) {
            i += skipped;
        } else {
            plain += here.front();
            ++i;
        }
    }
    return plain;
}

void checkRaw(std::string_view text, const NumberFormat& format, std::size_t cut) {
    describe(format, text);
    const double value = measure::readMeasure(text, format);

    // Reading a beginning of the text in place (more bytes follow it) gives
    // what reading it alone in a block of its own size gives.
    const std::string_view head = text.substr(0, cut);
    const fuzz::ExactCopy headCopy(head);
    FUZZ_CHECK(fuzz::bits(measure::readMeasure(head, format)) ==
               fuzz::bits(measure::readMeasure(headCopy.view(), format)));

    // A number needs a digit, whatever the separators are.
    if (fuzz::bits(value) != 0) FUZZ_CHECK(text.find_first_of("0123456789") != text.npos);

    if (isDefault(format)) {
        FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(fuzz::referenceMeasure(text)));
        // A blank inside the number leaves no number.
        const std::string_view body = fuzz::trimBlanks(text);
        if (body.find_first_of(" \t\n\r\v\f") != body.npos) FUZZ_CHECK(fuzz::bits(value) == 0);
        if (fuzz::isPlainNumber(text))
            FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(measure::readLeadingNumber(text)));
        return;
    }
    if (isSound(format) && fuzz::bits(value) != 0) {
        const std::string plain = spelledPlain(text, format);
        fuzz::setContext(fuzz::context() + " plain \"" + fuzz::escaped(plain) + "\"");
        FUZZ_CHECK(fuzz::isPlainNumber(plain));
        FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(fuzz::referenceValue(plain)));
        FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(measure::readMeasure(plain)));
    }
}

constexpr std::array<char, 6> kBlanks{' ', '\t', '\n', '\r', '\v', '\f'};

std::string digitsFrom(ByteReader& in, std::size_t count) {
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + in.below(10));
    return digits;
}

std::size_t countFrom(ByteReader& in, bool mayBeLong) {
    std::size_t count = in.below(20);
    if (mayBeLong) count += in.byte() * std::size_t{3};
    return count;
}

// Whether separators standing in the gaps before integer digit `gap` group the
// digits as the header asks: none at all, or a first group of one to three
// digits and then groups of exactly three.
bool groupsInThrees(const std::vector<std::size_t>& gaps, std::size_t digits) {
    if (gaps.empty()) return true;
    std::size_t previous = 0;
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        const std::size_t length = gaps[k] - previous;
        if (k == 0 ? length == 0 || length > 3 : length != 3) return false;
        previous = gaps[k];
    }
    return digits - previous == 3;
}

void checkBuilt(ByteReader& in, const NumberFormat& format) {
    const std::uint8_t shape = in.byte();
    const bool longDigits = (shape & 0x01) != 0;

    std::string leading;
    for (std::size_t k = in.below(3); k > 0; --k) leading += kBlanks[in.below(kBlanks.size())];
    const std::string_view sign = std::array<std::string_view, 3>{"", "+", "-"}[in.below(3)];
    const std::string integer = digitsFrom(in, countFrom(in, longDigits));

    // Group separators stand in gaps: gap g is just before integer digit g,
    // and gap integer.size() just after the last one.
    std::vector<std::size_t> gaps;
    if (!format.group.empty()) {
        switch (in.below(4)) {
            case 0:  // none
                break;
            case 1:  // in threes
                for (std::size_t g = integer.size() % 3; g < integer.size(); g += 3)
                    if (g != 0) gaps.push_back(g);
                break;
            case 2: {  // in threes, one gap toggled
                std::vector<bool> at(integer.size() + 1, false);
                for (std::size_t g = integer.size() % 3; g < integer.size(); g += 3)
                    if (g != 0) at[g] = true;
                const std::size_t toggled = in.below(256) % at.size();
                at[toggled] = !at[toggled];
                for (std::size_t g = 0; g < at.size(); ++g)
                    if (at[g]) gaps.push_back(g);
                break;
            }
            default:  // anywhere
                for (std::size_t g = 0; g <= integer.size(); ++g)
                    if (in.below(4) == 0) gaps.push_back(g);
                break;
        }
    }

    const bool point = in.below(2) == 0;
    const std::string fraction = point ? digitsFrom(in, countFrom(in, longDigits)) : "";

    std::string exponent;  // with its letter and sign
    bool exponentHasDigits = true;
    if (in.below(2) == 0) {
        exponent += in.below(2) == 0 ? 'e' : 'E';
        exponent += std::array<std::string_view, 3>{"", "+", "-"}[in.below(3)];
        std::size_t count = in.below(5);
        if ((shape & 0x02) != 0) count += in.below(25);
        exponent += digitsFrom(in, count);
        exponentHasDigits = count > 0;
    }
    std::string trailing;
    for (std::size_t k = in.below(3); k > 0; --k) trailing += kBlanks[in.below(kBlanks.size())];

    // Where the format groups with a space, each separator is any of the
    // spaces. One written as a plain space at either end of the number would
    // be taken for a blank around it; such a separator is left out.
    const bool somethingFollows = point || !exponent.empty();
    std::vector<std::string_view> separators;
    std::vector<std::size_t> keptGaps;
    for (const std::size_t g : gaps) {
        std::string_view separator = format.group;
        if (measure::groupsWithSpace(format))
            separator = measure::kGroupSpaces[in.below(std::size(measure::kGroupSpaces))];
        const bool atStart = g == 0 && sign.empty();
        const bool atEnd = g == integer.size() && !somethingFollows;
        if (separator == " " && (atStart || atEnd)) continue;
        keptGaps.push_back(g);
        separators.push_back(separator);
    }

    std::string body(sign);
    for (std::size_t digit = 0, k = 0; digit <= integer.size(); ++digit) {
        for (; k < keptGaps.size() && keptGaps[k] == digit; ++k) body += separators[k];
        if (digit < integer.size()) body += integer[digit];
    }
    if (point) body += effectiveDecimal(format);
    body += fraction;
    body += exponent;
    const std::string text = leading + body + trailing;

    const std::string plain =
        std::string(sign) + integer + (point ? "." : "") + fraction + exponent;
    const bool isNumber = !(integer + fraction).empty() && exponentHasDigits &&
                          groupsInThrees(keptGaps, integer.size());

    describe(format, text);
    fuzz::setContext(fuzz::context() + " plain \"" + fuzz::escaped(plain) + "\"");
    const double expected = isNumber ? fuzz::referenceValue(plain) : 0.0;
    const double value = measure::readMeasure(fuzz::ExactCopy(text).view(), format);
    FUZZ_CHECK(fuzz::bits(value) == fuzz::bits(expected));

    if (isNumber) {
        // The plain spelling reads the same under the default format, and
        // both readers agree on it.
        FUZZ_CHECK(fuzz::bits(measure::readMeasure(plain)) == fuzz::bits(expected));
        FUZZ_CHECK(fuzz::bits(measure::readLeadingNumber(plain)) == fuzz::bits(expected));
    }

    // A blank between two characters of the number leaves no number (a plain
    // space only where it cannot be a group separator).
    if (body.size() >= 2) {
        const std::size_t at = 1 + in.below(256) % (body.size() - 1);
        char blank = kBlanks[in.below(kBlanks.size())];
        if (blank == ' ' && measure::groupsWithSpace(format)) blank = '\t';
        std::string broken = text;
        broken.insert(leading.size() + at, 1, blank);
        describe(format, broken);
        FUZZ_CHECK(fuzz::bits(measure::readMeasure(broken, format)) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const bool built = in.below(2) == 0;
    const NumberFormat format = chooseFormat(in);
    if (built && isSound(format)) {
        checkBuilt(in, format);
    } else {
        const std::size_t cut = in.byte();
        const std::string_view text = in.rest();
        checkRaw(text, format, cut % (text.size() + 1));
    }
    return 0;
}
