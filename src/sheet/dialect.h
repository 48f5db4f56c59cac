// How a sheet file writes its cells and numbers: the separator between cells,
// and the decimal sign of its numbers. A file is saved in the dialect it was
// read in, so that the spreadsheet that made it reads it back as it wrote it.
#pragma once

namespace sheet {

struct Dialect {
    // ',', ';' or '\t'. A spreadsheet whose numbers take a decimal comma
    // separates its cells with ';' (or a tab), since a comma would split a
    // number in two.
    char separator = ',';
    // Whether numbers are written with a decimal comma ("25,4", "1:87,1"):
    // only ever with ';' or a tab as the separator, since with ',' the
    // number would need quotes that no spreadsheet writes around one.
    bool decimalComma = false;

    bool operator==(const Dialect&) const = default;
};

// The dialect of every file before this one: commas between cells, a period
// in numbers.
inline constexpr Dialect kCommaDialect{};

}  // namespace sheet
