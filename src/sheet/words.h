// The sheet's words: what names each field of a sheet in every language the
// program speaks. One table serves every door: the header a file is saved
// with, the names a file, a paste or Copy Sheet's text is read by, the
// window's captions over the columns, what a screen reader calls a box, the
// headings of Copy Sheet, Compare Scales and the error messages.
//
// The English words are written here (words.cpp), each marked for the
// translations; every other language's come from translations/
// velmora_<language>.ts, which the build turns into this library's table
// (cmake/sheet_words.cmake). So a translator who changes a caption changes
// what the reader takes with it, and the window, which translates the same
// English words at run time, writes nothing the reader does not take back.
#pragma once

#include "measure/measure.h"
#include "sheet/dialect.h"
#include "sheet/line.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// The fields of a sheet file, in the order the writer writes them: the six
// columns of a line (as MeasureColumn), then Source and Scale.
enum class Field { Feet, Inches, MM, ModelMM, ModelInches, Information, Source, Scale };
inline constexpr std::size_t kFieldCount = Headings::kFields;

constexpr Field fieldOf(MeasureColumn column) noexcept {
    return static_cast<Field>(indexOf(column));
}
constexpr std::size_t indexOf(Field field) noexcept {
    return static_cast<std::size_t>(field);
}

// What a word names a field for. Each is a message of the translations (its
// context, English text and disambiguation in Word).
enum class WordUse {
    File,       // a file's header and its Source cells, as Save writes them ("Model inches")
    Caption,    // the window's caption over the column ("milimeters", "inches", "Label")
    Spoken,     // a box as a screen reader names it, after the scale for the model's
                // ("Millimetres", "scale inches")
    Compared,   // Compare Scales' heading ("Model mm")
    OtherNames  // more names the reader takes, separated by '|' ("ft", "model in")
};

struct Word {
    const char* context = nullptr;  // null where the field has no word for the use
    const char* english = nullptr;
    const char* disambiguation = nullptr;
};

// The English word of a field for a use, as the translations know it, so
// that the window translates it at run time (QCoreApplication::translate);
// a Word whose context is null where the field has none (Source has no
// caption).
Word wordOf(Field field, WordUse use) noexcept;

// A language's words, as the table holds them.
struct Language {
    std::string code;  // "en", "de", "fr": the translations' file name
    // The header names (and Source cells) that Save writes in the language.
    std::array<std::string, kFieldCount> file;
};

// Every language of the table, English first.
const std::vector<Language>& languages();

// The headings a file in `language`'s words is written with; English's
// (every name empty, the writer's own) for a language the table lacks.
Headings fileHeadings(std::string_view language);

// The language whose file words head most of the fields that `headings`
// names (as a file read gives them), the first in languages() on a tie: so
// that a field a French file lacks is written in French when the file is
// saved again. Empty when no name is a file word of any language ("mm").
std::string_view languageOf(const Headings& headings);

// The field a name stands for, blanks around it ignored, in any case
// (ASCII and the Latin-1 letters: "MILLIMÈTRES"), in any language of the
// table: any of its words for the field, and for the model's columns any
// name that ends in a space and a word (of four bytes or more) for the
// millimetres or the inches, prototype or model ("HO 1:87.1 milimeters",
// "Spur N Zoll", the captions Copy Sheet writes after the scale). None for
// any other name. With columnsOnly, Source and Scale are no such field.
std::optional<Field> fieldNamed(std::string_view name, bool columnsOnly = false);

namespace detail {
// The blanks around a name or a cell, as every reader takes them.
using measure::isBlank;
using measure::trimmed;
}  // namespace detail

}  // namespace sheet
