#!/usr/bin/env python3
"""Writes the seed corpora in fuzz/corpus/<target>/, one small file a seed.

Each seed is laid out the way its fuzz target takes its input bytes apart (see
the comments at the top of each target). Run it again after changing a
target's layout: python3 fuzz/make_corpus.py
"""
import pathlib
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = HERE / "corpus"

# The format table of fuzz_read_measure.cpp, by index.
DEFAULT, EMPTY, GERMAN, NBSP, NNBSP, ENGLISH, SWISS, SWISS_QUOTE, ARABIC, SPACE, COMMA, \
    EMPTY_WITH_GROUP, MIDDLE_DOT, WIDE, DOUBLE_POINT, BROKEN = range(16)
GROUPS = {DEFAULT: "", EMPTY: "", GERMAN: ".", NBSP: "\u00a0", NNBSP: "\u202f", ENGLISH: ",",
          SWISS: "'", SWISS_QUOTE: "\u2019", ARABIC: "\u066c", SPACE: " ", COMMA: "",
          EMPTY_WITH_GROUP: ",", MIDDLE_DOT: "\u2009", WIDE: "\u3000"}
SPELLED = 16  # the format is spelled out by the next bytes
# measure::kGroupSpaces, by index: where a format groups with a space, each
# separator of a built number is one of these.
SPACES = [" ", "\u00a0", "\u202f"]
BLANKS = " \t\n\r\v\f"


def raw_measure(fmt, text, cut=255, decimal=b"", group=b""):
    """fuzz_read_measure, raw: the text read as it is."""
    out = bytes([1, fmt])
    if fmt == SPELLED:
        out += bytes([len(decimal)]) + decimal + bytes([len(group)]) + group
    return out + bytes([cut]) + (text if isinstance(text, bytes) else text.encode())


def count_bytes(count, long_flag):
    if not long_flag:
        assert count < 20
        return bytes([count])
    extra = max(0, -(-(count - 19) // 3))
    return bytes([count - 3 * extra, extra])


def built_measure(fmt, sign="", integer="", grouping=0, point=False, fraction="",
                  exponent=None, leading="", trailing="", toggled=0, insert_at=1, blank=1,
                  spaces=None):
    """fuzz_read_measure, built: a number described part by part.

    grouping: 0 none, 1 in threes, 2 in threes with gap `toggled` switched,
    3 a separator in every gap. exponent: (letter, sign, digits) or None.
    spaces: under a format that groups with a space, the separator of each gap
    as a text of SPACES; the format's own by default.
    """
    long_digits = len(integer) >= 20 or len(fraction) >= 20
    long_exponent = exponent is not None and len(exponent[2]) >= 5
    out = bytes([0, fmt, (1 if long_digits else 0) | (2 if long_exponent else 0)])
    out += bytes([len(leading)]) + bytes(BLANKS.index(c) for c in leading)
    out += bytes([["", "+", "-"].index(sign)])
    out += count_bytes(len(integer), long_digits) + bytes(int(d) for d in integer)
    group = GROUPS.get(fmt, "")
    gaps = 0
    if group:
        out += bytes([grouping])
        if grouping == 1:
            gaps = len(range(len(integer) % 3 or 3, len(integer), 3))
        elif grouping == 2:
            out += bytes([toggled])
            gaps = len(range(len(integer) % 3 or 3, len(integer), 3)) + 1
        elif grouping == 3:
            out += bytes([0] * (len(integer) + 1))
            gaps = len(integer) + 1
    out += bytes([0 if point else 1])
    if point:
        out += count_bytes(len(fraction), long_digits) + bytes(int(d) for d in fraction)
    if exponent is None:
        out += bytes([1])
    else:
        letter, esign, digits = exponent
        out += bytes([0, 0 if letter == "e" else 1, ["", "+", "-"].index(esign)])
        if long_exponent:
            out += bytes([min(len(digits), 4), len(digits) - min(len(digits), 4)])
        else:
            out += bytes([len(digits)])
        out += bytes(int(d) for d in digits)
    out += bytes([len(trailing)]) + bytes(BLANKS.index(c) for c in trailing)
    if group in SPACES:
        chosen = spaces if spaces is not None else [group] * gaps
        assert len(chosen) == gaps
        out += bytes(SPACES.index(space) for space in chosen)
    return out + bytes([insert_at, blank])


def double_bytes(value):
    return struct.pack("<d", value)


def bits_bytes(bits):
    return struct.pack("<Q", bits)


def write(target, seeds):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


def main():
    measure = {
        "plain_25.4": raw_measure(DEFAULT, "25.4"),
        "plain_leading_point": raw_measure(DEFAULT, "-.5"),
        "plain_trailing_point": raw_measure(DEFAULT, "25."),
        "plain_plus_exponent": raw_measure(DEFAULT, "+2.5E+3"),
        "plain_blanks_around": raw_measure(DEFAULT, " \t7\r\n"),
        "plain_overflow": raw_measure(DEFAULT, "1e400"),
        "plain_negative_underflow": raw_measure(DEFAULT, "-1e-400"),
        "plain_smallest_subnormal": raw_measure(DEFAULT, "2.4703282292062328e-324"),
        "plain_largest": raw_measure(DEFAULT, "1.7976931348623158e308"),
        "plain_long_mantissa_overflow": raw_measure(DEFAULT, "0.000000000000001e324"),
        "plain_huge_exponent": raw_measure(DEFAULT, "1e99999999999999999999999"),
        "plain_zero_huge_exponent": raw_measure(DEFAULT, "-0e99999"),
        "plain_halfway": raw_measure(DEFAULT, "9007199254740993"),
        "plain_blank_inside": raw_measure(DEFAULT, "1 2"),
        "plain_exponent_without_digits": raw_measure(DEFAULT, "1e-"),
        "plain_words": raw_measure(DEFAULT, "inf"),
        "plain_hex": raw_measure(DEFAULT, "0x10"),
        "plain_fraction": raw_measure(DEFAULT, "3/4", cut=2),
        "plain_comma": raw_measure(DEFAULT, "1,5"),
        "empty_decimal_point": raw_measure(EMPTY, "3.25"),
        "english_groups": raw_measure(ENGLISH, "1,234,567.5"),
        "english_grouped_plus": raw_measure(ENGLISH, "+12,345e-2"),
        "english_group_of_two": raw_measure(ENGLISH, "1,5"),
        "german_groups": raw_measure(GERMAN, "1.234,5"),
        "german_point_alone": raw_measure(GERMAN, "25.4"),
        "french_narrow_space": raw_measure(NNBSP, "1\u202f234,5"),
        "french_typed_space": raw_measure(NBSP, " 1 234 567,25 "),
        "swiss_quote": raw_measure(SWISS_QUOTE, "-1\u2019234.5"),
        "arabic": raw_measure(ARABIC, "1\u066c234\u066b5"),
        "space_group": raw_measure(SPACE, "12 345,5"),
        "french_no_break_space": raw_measure(NNBSP, "12\u00a0500,5"),
        "no_break_mixed_spaces": raw_measure(NBSP, "-1\u202f234 567\u00a0890,5"),
        "space_group_narrow_space": raw_measure(SPACE, "12\u202f500,5"),
        "narrow_space_at_end": raw_measure(NNBSP, "12 500\u202f"),
        "wide_symbols": raw_measure(WIDE, "1\u3000234\U0001f5385"),
        "double_point_decimal": raw_measure(DOUBLE_POINT, "1.234..5"),
        "broken_utf8_decimal": raw_measure(BROKEN, b"1\xc2\xa0234\xc25"),
        "spelled_empty_both": raw_measure(SPELLED, "1234.5"),
        "spelled_apostrophe_comma": raw_measure(SPELLED, "1'234,5", decimal=b",", group=b"'"),
        "spelled_digit_decimal": raw_measure(SPELLED, "1525", decimal=b"5", group=b""),
        "spelled_group_is_decimal": raw_measure(SPELLED, "1,234", decimal=b",", group=b","),
        "built_plain_decimal": built_measure(DEFAULT, integer="25", point=True, fraction="4"),
        "built_plain_exponent": built_measure(DEFAULT, sign="-", integer="1", point=True,
                                              fraction="5", exponent=("E", "-", "3")),
        "built_long_mantissa": built_measure(DEFAULT, integer="1" * 30, point=True,
                                             fraction="7" * 25, exponent=("e", "+", "280")),
        "built_near_overflow": built_measure(DEFAULT, integer="17976931348623158",
                                             exponent=("e", "", "292")),
        "built_near_underflow": built_measure(DEFAULT, integer="24703282292062328",
                                              exponent=("e", "-", "340")),
        "built_english_threes": built_measure(ENGLISH, integer="1234567", grouping=1,
                                              point=True, fraction="5"),
        "built_english_toggled": built_measure(ENGLISH, integer="1234567", grouping=2,
                                               toggled=3),
        "built_german_every_gap": built_measure(GERMAN, sign="+", integer="123", grouping=3,
                                                point=True, fraction="25"),
        "built_nbsp_threes": built_measure(NBSP, integer="9876543", grouping=1, point=True,
                                           fraction="125", leading=" ", trailing="\n"),
        "built_space_group": built_measure(SPACE, sign="-", integer="12345", grouping=1,
                                           exponent=("e", "", "2")),
        "built_mixed_spaces": built_measure(NNBSP, integer="1234567890", grouping=1,
                                            point=True, fraction="5",
                                            spaces=["\u00a0", " ", "\u202f"]),
        "built_no_break_at_end": built_measure(NBSP, integer="1234", grouping=3,
                                               spaces=[" ", "\u202f", " ", " ", "\u00a0"]),
        "built_arabic": built_measure(ARABIC, integer="4096", grouping=1, point=True,
                                      fraction="0625"),
        "built_lone_point": built_measure(GERMAN, point=True),
    }
    write("fuzz_read_measure", measure)

    leading = [
        "25.4", "-.5", "3/4", "1,5", "2.5mm", " \t\n8", "- 5", "+ 5 0", "0 . 2 5", "1.2.3",
        "1 e - 3", "1e", "1e+", "2eX", "1\r2", "-x", "+-3", ".", "-", "", "abc", "1e400",
        "-1e-400", "1e 99999999999999999999", "5e-324", "2.4703282292062328e-324",
        "1.7976931348623158e308", "00000000000000000000000000001e-20", "9007199254740993",
        "12 ft 6 in", "-0", ".e5", "3.e2", "1 2 3 4 5 6 7 8 9 0 . 1 2 3",
    ]
    write("fuzz_read_leading_number",
          {f"seed_{k:02d}": text.encode() for k, text in enumerate(leading)})

    RAW, THOUSANDTHS, TIES, SCALED = range(4)

    def doubles(first, second=0.0):
        return bytes([RAW]) + double_bytes(first) + bytes([RAW]) + double_bytes(second)

    inf = float("inf")
    rounding = {
        "zero": doubles(0.0), "negative_zero": doubles(-0.0), "one": doubles(1.0),
        "inch": doubles(25.4), "metre": doubles(1000.0, 12.0), "tie_down": doubles(0.0025),
        "tie_up": doubles(0.0035), "half_thousandth": doubles(0.0005),
        "negative_half": doubles(-0.5), "tiny_negative": doubles(-0.0004),
        "two_pow_64_thousandths": doubles(18446744073709551.616),
        "two_pow_70": doubles(2.0**70, -(2.0**70)),
        "largest_finite_product": doubles(1.7976931348623157e305),
        "product_overflows": doubles(1e306, -1e306), "huge": doubles(1e300, 1e300),
        "largest": doubles(1.7976931348623157e308, -1.7976931348623157e308),
        "infinity": doubles(inf, -inf), "smallest_subnormal": doubles(5e-324, -5e-324),
        "smallest_normal": doubles(2.2250738585072014e-308),
        "feet_and_inches": doubles(0.7, 0.1), "n_scale_run": doubles(20000.0, 3.0),
        "below_twelve": doubles(11.999999999999998, -11.999999999999998),
        "two_pow_53": doubles(2.0**53, 2.0**53 + 2),
        "quiet_nan": bytes([RAW]) + bits_bytes(0x7FF8000000000001) + bytes([RAW]) +
        bits_bytes(0xFFF0000000000001),
        "thousandths": bytes([THOUSANDTHS]) + struct.pack("<q", -2147483648) +
        bytes([THOUSANDTHS]) + struct.pack("<q", 2147483647),
        "ties": bytes([TIES]) + struct.pack("<q", 2) + bytes([TIES]) + struct.pack("<q", -3),
        "top_of_32_bits": doubles(2147483.647, -2147483.648),
        "n_scale_kilometres": doubles(3200000.0, 5000000.0),
        "five_sixteenths": doubles(0.3125, 3.0005), "rounds_up": doubles(12.3456, -0.05),
        "product_near_2_pow_52": doubles(4503599627370.4965, -4503599627370.4965),
        "product_near_2_pow_53": doubles(9007199254740.993, -9007199254740.993),
        "large_tie": doubles(1e12 + 0.0005, -(1e12 + 0.0015)),
        "largest_subnormal": bytes([RAW]) + bits_bytes(0x000FFFFFFFFFFFFF) + bytes([RAW]) +
        bits_bytes(0x800FFFFFFFFFFFFF),
        "signalling_nan": bytes([RAW]) + bits_bytes(0x7FF0000000000001) + bytes([RAW]) +
        bits_bytes(0x7FF4000000000000),
        "scaled": bytes([SCALED]) + struct.pack("<q", 12345 << 11) + bytes([80]) +
        bytes([SCALED]) + struct.pack("<q", -(7 << 11)) + bytes([75]),
    }
    # The ratio, drawn after both doubles: an input that ends before it
    # converts at the default ratio.
    DEFAULT_RATIO, PRESET, ACCEPTED, RAW_RATIO = range(4)
    HO, G = 6, 12  # indexes into kScales
    rounding.update({
        "ratio_default_carry": doubles(0.75, -0.15) + bytes([DEFAULT_RATIO]),
        "ratio_ho": doubles(1000.0, 3.0) + bytes([PRESET, HO]),
        "ratio_g": doubles(1.0, 12.0) + bytes([PRESET, G]),
        "ratio_smallest": doubles(25.4, 0.5) + bytes([ACCEPTED]) + bits_bytes(0) + bytes([0]),
        "ratio_largest": doubles(1e300, -1e300) + bytes([ACCEPTED]) +
        bits_bytes(0xFFFFFFFFFFFFFFFF) + bytes([0]),
        "ratio_inside": doubles(131.445, 9.0) + bytes([ACCEPTED]) +
        bits_bytes(0x123456789ABCDEF0) + bytes([1]),
        "ratio_zero": doubles(1.0, -1.0) + bytes([RAW_RATIO]) + double_bytes(0.0),
        "ratio_nan": doubles(1.0, 2.0) + bytes([RAW_RATIO]) + bits_bytes(0x7FF8000000000000),
        "ratio_tiny": doubles(1e300, 1.0) + bytes([RAW_RATIO]) + double_bytes(1e-300),
        "ruler_ties": doubles(3.0 / 128, -5.0 / 128),
        "ruler_carries_into_the_foot": doubles(11 + 127.0 / 128, -(63.5 / 64)),
        "ruler_feet_beyond_doubles": doubles(2.0**66, 1e300),
    })
    write("fuzz_round3dec_conversions", rounding)

    def fraction_raw(numerator, denominator):
        return double_bytes(numerator) + bytes([0]) + double_bytes(denominator)

    def fraction_near(numerator, where):
        return double_bytes(numerator) + bytes([1, where])

    fraction = {
        "three_eighths": fraction_raw(3, 8), "one_third": fraction_raw(1, 3),
        "negative_denominator": fraction_raw(1, -4), "zero": fraction_raw(1, 0.0),
        "negative_zero": fraction_raw(1, -0.0), "at_bound": fraction_raw(1, 0.001),
        "at_negative_bound": fraction_raw(1, -0.001), "inside": fraction_raw(1, 0.0005),
        "just_past": fraction_raw(1, 0.0011), "nan": fraction_raw(1, float("nan")),
        "infinite": fraction_raw(1, inf), "nan_numerator": fraction_raw(float("nan"), 2),
        "overflow": fraction_raw(1e308, 0.0011), "subnormal": fraction_raw(5e-324, 0.5),
        "five_sixteenths": fraction_raw(5, 16), "two_thirds": fraction_raw(2, 3),
        "both_negative": fraction_raw(-1, -4), "zero_numerator": fraction_raw(0.0, 0.5),
        "negative_zero_numerator": fraction_raw(-0.0, 3),
        "infinite_numerator": fraction_raw(inf, 2),
        "both_infinite": fraction_raw(-inf, -inf), "five_million": fraction_raw(5000000, 1),
        "just_past_negative": fraction_raw(1, -0.0011), "tiny": fraction_raw(1, 1e-300),
        "negative_nan": double_bytes(1.0) + bytes([0]) + bits_bytes(0xFFF8000000000000),
        "next_after_bound": double_bytes(1.0) + bytes([0]) + bits_bytes(0x3F50624DD2F1A9FD),
        "next_below_negative_bound": double_bytes(1.0) + bytes([0]) +
        bits_bytes(0xBF50624DD2F1A9FD),
        "one_step_past_bound": fraction_near(1, 1 | 4 | (1 << 3)),
        "one_step_inside_bound": fraction_near(1, 1 | (1 << 3)),
        "one_step_past_negative_bound": fraction_near(1, 1 | 2 | (1 << 3)),
        "zero_stepped": fraction_near(7, 4 | (15 << 3)),
    }
    write("fuzz_fraction_decimal", fraction)


if __name__ == "__main__":
    main()
