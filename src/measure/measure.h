// The measure arithmetic: reading the numbers typed into boxes, converting one
// length of a line into the line's other measures, the fraction quotient, and
// writing numbers with three decimals.
//
// Nothing here knows of windows. Every function is pure (it depends on its
// arguments alone), never throws, never reads the process locale and never
// changes the floating-point environment. All arithmetic is IEEE 754 double
// precision, one operation at a time in the order written below; the library
// is built without floating-point contraction or fast-math, so results agree
// to the last bit on every compiler setting and CPU with SSE2-style doubles.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace measure {

// The five numbers of one line. When a conversion produces feet and inches,
// feet is a whole number of feet and inches is the remainder, with the same
// sign as the length. (Beyond 2^53 inches, where doubles no longer hold every
// whole number, the remainder follows the steps below rather than that rule.)
struct LineValues {
    double feet, inches, mm, nScaleM, nScaleI;
};

// The user's number symbols, as UTF-8 texts.
//  - decimal: the decimal separator; an empty text means ".".
//  - group: the thousands separator; an empty text means there is none. When it
//    is one of kGroupSpaces, all of them are taken for it.
// The default is the plain notation: "." and no group separator, so "1,5" is
// not a number under it.
struct NumberFormat {
    std::string decimal = ".";
    std::string group;

    bool operator==(const NumberFormat&) const = default;
};

// The spaces that locales group digits with: a plain space, U+00A0 and
// U+202F. A locale names one, but people type a plain space and spreadsheets
// write either no-break space whichever the locale chose; they look alike, so
// where a format groups with one of them, each of them stands for it.
inline constexpr std::string_view kGroupSpaces[] = {" ", "\u00A0", "\u202F"};

// Whether the format's group separator is one of kGroupSpaces.
bool groupsWithSpace(const NumberFormat& format) noexcept;

// The blanks: space, tab, CR, LF, VT and FF. Every reader ignores them
// around a number, a name or a cell, whether the text comes from a file, a
// paste or the keyboard; a text of blanks alone is empty (no number, and
// not "no number" either).
constexpr bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The text without the blanks around it.
constexpr std::string_view trimmed(std::string_view text) noexcept {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Whether the text holds nothing but blanks (the empty text included).
constexpr bool isBlankText(std::string_view text) noexcept {
    return trimmed(text).empty();
}

// Reads the whole text as one number, or gives none.
//
// Accepts, in this order: blanks (space, tab, CR, LF, VT, FF), an optional "+"
// or "-", digits, the decimal separator followed by digits, an exponent ("e"
// or "E", an optional sign, at least one digit), blanks. Digits may stand on
// either side of the separator or on both ("25." and ".5" are numbers), but at
// least one must stand in the mantissa. Group separators may stand in the
// digits before the decimal separator, between digits, and only where they
// group them in threes ("1,234,567" but not "1,5" or "12,34"). Where the
// format groups with a space, any of kGroupSpaces stands between any two
// groups and one number may mix them, since the user cannot tell them apart;
// a no-break space before or after the number leaves it none (a plain space
// there is a blank).
//
// Gives the correctly rounded double of the number (round to nearest, ties to
// even); a number too large for a double gives +/-infinity, one too small gives
// the nearest subnormal or a zero of its sign.
//
// Gives none for everything else: the empty text, a lone sign or separator,
// blanks inside the number (but for a space grouping digits as above), a
// number beside any other character ("12 ft", "3/4", "inf", "0x10").
std::optional<double> readNumber(std::string_view text, const NumberFormat& format = {}) noexcept;

// What a box's text counts as: readNumber's number, or 0 for a text that is
// none.
double readMeasure(std::string_view text, const NumberFormat& format = {}) noexcept;

// Reads the number that the text begins with and ignores the rest, or gives 0.
//
// Space, tab and line feed are skipped wherever they stand, also between digits
// and inside the exponent ("1 2" reads as 12). The number is an optional "+" or
// "-", digits with an optional "." (always the period, whatever the locale),
// and an optional exponent ("e" or "E", optional sign, digits). Reading takes
// the longest beginning that forms a number: "3/4" gives 3, "1,5" gives 1,
// "2.5mm" gives 2.5, "1e" and "1e+" give 1. A text that begins with no number
// ("", "abc", "-", ".") gives 0.
//
// Rounds as readMeasure does, overflow and underflow included.
double readLeadingNumber(std::string_view text) noexcept;

// Writes a value with exactly three decimals.
//
// The value is multiplied by 1000 in double precision and the product rounded
// to an integer n, an exact half going to the even neighbour (0.0025 gives
// "0.002", 0.0035 gives "0.004"). n is written in its exact decimal digits, a
// "-" before it when negative, and padded with "0" to at least four characters
// (after the "-" when there is one); the period then goes before the last
// three characters. So a negative value above -1 keeps no digit before the
// period (-0.5 gives "-.500"), and a value that rounds to 0 gives "0.000"
// whatever its sign. There is no upper limit: 3200000 gives "3200000.000".
//
// When value * 1000 is not finite the text is "inf", "-inf" or "nan".
// Allocates the returned text, so it may throw std::bad_alloc.
std::string Round3Dec(double value);

// Round3Dec's text held in place, for a writer of many lengths that copies
// each text once into its own buffer: the same text, without an allocation.
class Round3Text {
public:
    explicit Round3Text(double value) noexcept;
    std::string_view view() const noexcept { return {text_.data(), size_}; }
    operator std::string_view() const noexcept { return view(); }

private:
    // A sign, the 309 digits of the largest double and the period.
    std::array<char, 1 + DBL_MAX_10_EXP + 1 + 1> text_;
    std::size_t size_ = 0;
};

// A preset scale: its name as the user sees it, its ratio, the prototype
// length that one unit of model length stands for (160 for N, "1:160"), its
// track gauge in millimetres, and a note: the gauge again, in words, and
// where it is used.
struct Scale {
    std::string_view name;
    double ratio;
    double gaugeMM;
    std::string_view note;
};

// The preset scales, in the order the user is offered them. N comes first;
// the first kMenuScales are the Scale menu's own, the rest stand under "More
// Scales". Names may repeat (the G family shares its track); a name and a
// ratio together name one.
inline constexpr Scale kScales[] = {
    {"N", 160, 9, "9 mm track; Europe and America"},
    {"British N", 148, 9, "9 mm track; Britain"},
    {"Japanese N", 150, 9, "9 mm track; Japan"},
    {"2 mm finescale", 152, 9.42, "9.42 mm track; 2 mm to the foot, Britain"},
    {"Z", 220, 6.5, "6.5 mm track"},
    {"TT", 120, 12, "12 mm track; Central Europe"},
    {"HO", 87.1, 16.5, "16.5 mm track; 3.5 mm to the foot"},
    {"OO", 76.2, 16.5, "16.5 mm track; 4 mm to the foot, Britain"},
    {"S", 64, 22.5, "22.5 mm track; 3/16 inch to the foot, America"},
    {"O", 48, 32, "32 mm track; 1/4 inch to the foot, America"},
    {"British O", 43.5, 32, "32 mm track; 7 mm to the foot, Britain and France"},
    {"Gauge 1", 32, 45, "45 mm track; 10 mm to the foot"},
    {"G", 22.5, 45, "45 mm track; metre-gauge prototypes, Europe"},
    {"Continental O", 45, 32, "32 mm track; continental Europe"},
    {"Japanese HO", 80, 16.5, "16.5 mm track; Japan"},
    {"3 mm", 101.6, 12, "12 mm track; 3 mm to the foot, Britain"},
    {"T", 450, 3, "3 mm track"},
    {"Fn3", 20.3, 45, "45 mm track; 3-foot narrow-gauge prototypes"},
    {"G", 24, 45, "45 mm track; 1/2 inch to the foot, American narrow gauge"},
    {"G", 29, 45, "45 mm track; standard-gauge prototypes, America"},
};
inline constexpr int kMenuScales = 13;

// The custom ratios the user may choose: from kMinRatio to kMaxRatio, both
// included.
inline constexpr double kMinRatio = 1, kMaxRatio = 100000;

// Whether a ratio lies from kMinRatio to kMaxRatio, both included.
constexpr bool isRatioInRange(double ratio) noexcept {
    return ratio >= kMinRatio && ratio <= kMaxRatio;
}

// The number in a scale as the user types it, in any of its three ways:
// "87", "1:87" or "1/87", blanks allowed around each part ("1 : 87"). None
// when a ":" or "/" has anything but "1" before it ("2:3", ":87"). The
// number itself is not checked.
std::optional<std::string_view> ratioDigits(std::string_view text) noexcept;

// The ratio of a typed scale: ratioDigits' number read as readNumber reads
// it in `format`, when it is in range (isRatioInRange); none otherwise ("",
// "1:", "1:0", "2:3", "1:1e6", "abc").
std::optional<double> readRatio(std::string_view text, const NumberFormat& format = {}) noexcept;

// Writes a ratio as it stands after "1:": the shortest decimal text that reads
// back (round to nearest) to the same double, with a period as the decimal
// point and never an exponent ("160", "87.1", "43.5", "100000"). Any double
// is accepted: a negative one gets a "-" (-0 gives "-0"), and NaN and the
// infinities give "nan", "inf" and "-inf". Allocates the returned text, so it
// may throw std::bad_alloc.
std::string writeRatio(double ratio);

// The conversions of a line from one measure, at the scale 1:ratio. t is the
// prototype length in inches and Fix truncates toward zero; each step is one
// double operation, done in the order listed. The measure passed in comes
// back unchanged. At the default ratio the steps are those of N scale; the
// "N scale" fields hold the model lengths at whatever ratio is passed.
//
//   lineFromMM(m):          t = m / 25.4; nScaleI = t / ratio; nScaleM = m / ratio;
//                           feet = Fix(t / 12); inches = t - feet * 12
//   lineFromNScaleI(n):     nScaleM = n * 25.4; mm = nScaleM * ratio; t = mm / 25.4;
//                           feet = Fix(t / 12); inches = t - feet * 12
//   lineFromNScaleM(s):     nScaleI = s / 25.4; mm = s * ratio; t = mm / 25.4;
//                           feet = Fix(t / 12); inches = t - feet * 12
//   lineFromFeetInches(f, i): t = i + f * 12; mm = t * 25.4; nScaleI = t / ratio;
//                           nScaleM = mm / ratio
//
// Any doubles are accepted, the ratio too (the window keeps it between
// kMinRatio and kMaxRatio); infinities and NaN flow through as IEEE
// arithmetic makes them.
LineValues lineFromMM(double mm, double ratio = 160) noexcept;
LineValues lineFromNScaleM(double nScaleM, double ratio = 160) noexcept;
LineValues lineFromNScaleI(double nScaleI, double ratio = 160) noexcept;
LineValues lineFromFeetInches(double feet, double inches, double ratio = 160) noexcept;

// The feet and inches of a line as its boxes show them.
struct FeetInchesText {
    std::string feet, inches;
};

// Writes feet and inches each with Round3Dec, except that a remainder never
// shows a whole foot: when the inches write as "12.000" the feet are written
// as Round3Dec(feet + 1) and the inches as "0.000", and when they write as
// "-12.000" the feet are Round3Dec(feet - 1) and the inches "0.000". (The
// conversions may leave a remainder such as 11.99999999999999 that rounds to
// a foot.) Infinities and NaN are written as Round3Dec writes them.
// Allocates the returned texts, so it may throw std::bad_alloc.
FeetInchesText writeFeetInches(double feet, double inches);

// writeFeetInches's texts held in place, as Round3Text holds Round3Dec's.
struct FeetInchesDigits {
    Round3Text feet, inches;
};
FeetInchesDigits feetInchesDigits(double feet, double inches) noexcept;

// Writes a length in inches as a ruler shows it, to the nearest 64th of an
// inch.
//
// inches * 64 (exact in binary) is rounded to an integer n, an exact half
// going to the even neighbour (1/128 gives "0 in", 3/128 "1/32 in"). |n| is
// split into whole inches and 64ths, 64 of which make the next inch; with
// withFeet, the whole inches are split again into feet and inches below 12.
// The 64ths are written as a reduced fraction ("1/2", "3/4", "5/64"). The
// text is, without feet: "40 1/2 in", "7 in", "1/4 in"; with feet, the same
// after "<feet> ft " when there are whole feet: "3 ft 3 3/8 in", "1 ft 3/8
// in", "10 ft 0 in", and below a foot "3 3/8 in". A negative n puts one "-"
// before the whole text ("-3 ft 3 3/8 in"); an n of 0 gives "0 in" whatever
// the sign. Every integer is written in its exact decimal digits, however
// large.
//
// When inches * 1000 is not finite the text is what Round3Dec gives: "inf",
// "-inf" or "nan", so a length shows in 64ths exactly when it shows with
// three decimals. Allocates the returned text, so it may throw std::bad_alloc.
std::string writeInches64(double inches, bool withFeet);

// numerator / denominator when the denominator is below -0.001 or above
// 0.001 (both bounds strict); no result otherwise, NaN included.
std::optional<double> fractionDecimal(double numerator, double denominator) noexcept;

// The enlargement, in percent, that turns a drawing at the scale 1:from into
// one at 1:to: from / to * 100, two double operations in that order. From N
// 1:160 to HO 1:87.1 it is 183.69...; below 100 it is a reduction (from HO to
// N, 54.43...). Any doubles are accepted and flow through as IEEE arithmetic
// makes them (a `to` of 0 gives an infinity or NaN).
double enlargement(double fromRatio, double toRatio) noexcept;

// A percentage as a copier is set to it, and the copies that reach it on a
// copier that enlarges by at most 200% at a time. All amounts are whole
// hundredths of a percent: 33333 is 333.33%.
struct CopierPlan {
    // The percentage.
    long long total;
    // The 200% copies made first; 0 when a single copy reaches the total.
    int fullSteps;
    // The copy made last: the total itself when fullSteps is 0, otherwise
    // above 10000 and at most 20000.
    long long last;
};

// The copier plan of a percentage.
//
// The total is percent * 100 rounded to an integer, an exact half going to
// the even neighbour (as Round3Dec rounds). A total up to 20000 (200.00%) is
// made in one copy, and so is every reduction, however small: copiers differ
// in how far they reduce, and the user knows their own.
//
// Above 20000 the plan is k copies at 200% and a last one: k is the fewest
// that leave at most 200% for the last copy (total <= 20000 * 2^k), and the
// last copy is total / 2^k rounded to hundredths, an exact half upward. The
// last copy is worked out from the rounded total, so that what the user
// reads can be checked by hand: 200% times the steps times the last gives
// the total to within 2^(k-1) hundredths (half a hundredth of the last copy,
// enlarged by the copies before it). Exact agreement is out of reach in
// general: after a 200% copy, 166.66% makes 333.32% and 166.67% makes
// 333.34%, and no two-decimal step makes 333.33%. On such a tie the larger
// copy is taken, since paper a little too large can be trimmed. A last copy
// that rounds to 100.00% would copy nothing; it is left out and the plan
// ends with its 200% copies (400.01% is two copies at 200%).
//
//   100%:     total 10000, 0 copies at 200%, last 10000
//   200%:     total 20000, 0, 20000
//   200.01%:  total 20001, 1, 10001   (200% then 100.01%)
//   333.33%:  total 33333, 1, 16667   (200% then 166.67%)
//   1000%:    total 100000, 3, 12500  (200%, 200%, 200% then 125.00%)
//
// None when percent is NaN or rounds to fewer than 0 or more than 2^53
// hundredths (ratios from kMinRatio to kMaxRatio give at most 10^9).
std::optional<CopierPlan> copierPlan(double percent) noexcept;

// Writes a number of hundredths with two decimals and a period: 18370 gives
// "183.70", 5 gives "0.05", -50 gives "-0.50". Every integer is accepted.
// Allocates the returned text, so it may throw std::bad_alloc.
std::string writeHundredths(long long hundredths);

}  // namespace measure
