// How a sheet file writes its cells and numbers: the separator between cells,
// and the decimal sign of its numbers. A file is saved in the dialect it was
// read in, so that the spreadsheet that made it reads it back as it wrote it.
#pragma once

#include <array>
#include <cstddef>
#include <string>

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

// The words a file heads its columns with and names its sources in, so that a
// German list stays German when it is saved back. An empty name is the
// writer's own English one ("Feet", "Model inches", "Scale").
struct Headings {
    // The eight fields in the order the writer writes them: the six columns
    // of a line (Feet, Inches, Millimetres, Model millimetres, Model inches,
    // Information), then Source and Scale.
    static constexpr std::size_t kFields = 8, kSources = 5;
    // The header's name of each field, as the file writes it.
    std::array<std::string, kFields> names;
    // What a Source cell calls each numeric column; an empty one is the
    // column's header name.
    std::array<std::string, kSources> sources;

    // These headings with each empty name taken from `fallback`.
    Headings completedBy(const Headings& fallback) const {
        Headings completed = *this;
        for (std::size_t i = 0; i < kFields; ++i)
            if (completed.names[i].empty()) completed.names[i] = fallback.names[i];
        for (std::size_t i = 0; i < kSources; ++i)
            if (completed.sources[i].empty()) completed.sources[i] = fallback.sources[i];
        return completed;
    }

    bool operator==(const Headings&) const = default;
};

// The dialect of every file before this one: commas between cells, a period
// in numbers.
inline constexpr Dialect kCommaDialect{};
// The dialect German and French spreadsheets write a .csv in, and read its
// numbers only in: semicolons between cells, a decimal comma.
inline constexpr Dialect kSemicolonDialect{';', true};

}  // namespace sheet
