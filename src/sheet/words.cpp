/*
 * Holds the English words of every sheet field by use, and builds from them and the build's
 * translation rows one lookup table on first use. The table lists each language with its file
 * headings, every name folded to small letters with its field, and " word" endings that mark the
 * model's columns. makeTable adds all whole names of all languages before any ending, so a whole
 * name wins over an ending. fieldNamed tries whole names first, then endings; languageOf and
 * fileHeadings compare against the languages' file words.
 */
#include "sheet/words.h"

#include <algorithm>
#include <cstring>
#include <utility>

// lupdate finds the English words by these marks and keeps them in the
// translations; this library has no Qt, so they stand for the text alone.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
#ifndef QT_TRANSLATE_NOOP3
// Only the text survives; kEnglish repeats the disambiguation as the Word's third member so the
// lookup can match it.
#define QT_TRANSLATE_NOOP3(context, text, disambiguation) text
#endif

namespace sheet {

namespace {

using detail::trimmed;

// One slot per WordUse (File, Caption, Spoken, Compared, OtherNames), in that order, since uses
// are cast to and from these indexes.
constexpr std::size_t kUses = 5;

// Every word of the table in English, by field and use. The other names
// are lists separated by '|': a translator gives the names a spreadsheet in
// that language heads the column with.
constexpr Word kEnglish[kFieldCount][kUses] = {
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Feet")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Feet")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Feet")},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "ft|foot", "other names of the Feet column, separated by |"),
      "other names of the Feet column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Inches")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Inches")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Inches")},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "in|inch",
                         "other names of the Inches column, separated by |"),
      "other names of the Inches column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Millimetres")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "milimeters")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Millimetres")},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "mm|millimeters|millimeter|millimetre",
                         "other names of the Millimetres column, separated by |"),
      "other names of the Millimetres column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Model millimetres")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "milimeters")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "scale millimetres")},
     {"CompareScalesModel", QT_TRANSLATE_NOOP("CompareScalesModel", "Model mm")},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "model millimeters",
                         "other names of the Model millimetres column, separated by |"),
      "other names of the Model millimetres column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Model inches")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "inches")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "scale inches")},
     {"CompareScalesModel", QT_TRANSLATE_NOOP("CompareScalesModel", "Model inches")},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "model in",
                         "other names of the Model inches column, separated by |"),
      "other names of the Model inches column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Information")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Label")},
     {"frmMeasure", QT_TRANSLATE_NOOP("frmMeasure", "Information")},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "note|notes",
                         "other names of the Information column, separated by |"),
      "other names of the Information column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Source")},
     {},
     {},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "typed in",
                         "other names of the Source column, separated by |"),
      "other names of the Source column, separated by |"}},
    {{"SheetFile", QT_TRANSLATE_NOOP("SheetFile", "Scale")},
     {},
     {},
     {},
     {"SheetWords",
      QT_TRANSLATE_NOOP3("SheetWords", "ratio", "other names of the Scale column, separated by |"),
      "other names of the Scale column, separated by |"}},
};

// The translations' words, made by the build from translations/*.ts.
struct Translated {
    const char* language;
    const char* context;
    const char* source;
    // Compared by content with the Word's disambiguation, an absent one taken as "".
    const char* disambiguation;
    // A row whose translation is empty is passed over, so the English stands for it.
    const char* translation;
};
// The last row is all null, and every loop over the rows stops there.
constexpr Translated kTranslated[] = {
#include "sheet/sheet_words.inc"
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

char lower(char c) noexcept {
    // ASCII only: bytes of multi-byte UTF-8 are 0x80 or above and pass through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A name in small letters: ASCII, and the capitals of Latin-1 (U+00C0 to
// U+00DE, "É", "Ü"), whose small letters lie 0x20 above them in the same
// two-byte UTF-8 form.
std::string folded(std::string_view text) {
    // Folding never changes the byte count, since a Latin-1 capital and its small letter share the
    // lead byte 0xC3, so the result can be filled byte for byte.
    std::string small(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(lower(text[i]));
        // The test reads the byte before in the input, not in the result; "É" is C3 89 and becomes
        // C3 A9, "é".
        if (i > 0 && static_cast<unsigned char>(text[i - 1]) == 0xC3 && byte >= 0x80 &&
            byte <= 0x9E && byte != 0x97)  // U+00D7 is the multiplication sign
            byte = static_cast<unsigned char>(byte + 0x20);
        small[i] = static_cast<char>(byte);
    }
    return small;
}

bool isModel(Field field) noexcept {
    return field == Field::ModelMM || field == Field::ModelInches;
}

// The table as the reader looks names up in it.
struct Table {
    std::vector<Language> languages;
    // Each name in small letters, and its field: the first field a name is
    // given wins, English before the others.
    std::vector<std::pair<std::string, Field>> names;
    // " name" endings that make a name one of the model's columns.
    std::vector<std::pair<std::string, Field>> endings;

    // Trimmed, folded, and dropped when empty or already known, so the order of calls in makeTable
    // decides which field a name shared by two fields gets.
    void addName(std::string_view name, Field field) {
        std::string small = folded(trimmed(name));
        if (small.empty()) return;
        for (const auto& [known, which] : names)
            if (known == small) return;
        names.emplace_back(std::move(small), field);
    }
    void addEnding(std::string_view name, Field field) {
        const std::string_view word = trimmed(name);
        // Words under four bytes, such as "mm" and "in", make no ending, so only longer unit words
        // after a space mark a model column.
        if (word.size() < 4) return;
        // The leading space makes an ending match only a whole last word: "ho 1:87.1 milimeters"
        // ends in " milimeters", while "xmilimeters" does not.
        std::string ending = ' ' + folded(word);
        for (const auto& [known, which] : endings)
            if (known == ending) return;
        endings.emplace_back(std::move(ending), field);
    }
};

// A word in a language: the translation, or the English where the language
// has none.
std::string_view wordIn(std::string_view language, const Word& word) {
    // English needs no search: the word in the table is the English.
    if (language == "en") return word.english;
    const std::string_view disambiguation =
        word.disambiguation != nullptr ? word.disambiguation : "";
    // A linear search of the rows, matching language, context, English source and disambiguation
    // together.
    for (const Translated& row : kTranslated) {
        if (row.language == nullptr) break;
        if (row.language == language && std::strcmp(row.context, word.context) == 0 &&
            std::strcmp(row.source, word.english) == 0 && row.disambiguation == disambiguation &&
            *row.translation != '\0')
            return row.translation;
    }
    return word.english;
}

template <class Each>
void forEachName(std::string_view list, const Each& each) {
    // Using <= gives one piece per '|' plus one, empty ones included: "ft|foot" gives "ft" and
    // "foot", "a|" gives "a" and "", and the callers drop empty pieces.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t bar = list.find('|', start);
        if (bar == std::string_view::npos) bar = list.size();
        each(list.substr(start, bar - start));
        start = bar + 1;
    }
}

// Languages run English first, then each code in the order it first appears in the translation
// rows.
Table makeTable() {
    Table table;
    std::vector<std::string> codes{"en"};
    for (const Translated& row : kTranslated) {
        if (row.language == nullptr) break;
        if (std::find(codes.begin(), codes.end(), row.language) == codes.end())
            codes.emplace_back(row.language);
    }
    for (const std::string& code : codes) {
        Language& language = table.languages.emplace_back();
        language.code = code;
        // A language's file heading for each field is its File word, use 0.
        for (std::size_t field = 0; field < kFieldCount; ++field)
            language.file[field] = wordIn(code, kEnglish[field][0]);
    }
    // Names of every language before any ending, so that a name is taken
    // whole where it can be.
    for (const std::string& code : codes) {
        for (std::size_t index = 0; index < kFieldCount; ++index) {
            const auto field = static_cast<Field>(index);
            for (std::size_t use = 0; use < kUses; ++use) {
                const Word& word = kEnglish[index][use];
                if (word.context == nullptr) continue;
                const std::string_view said = wordIn(code, word);
                const auto kind = static_cast<WordUse>(use);
                // The model's caption and spoken name are the unit alone
                // ("inches" over both inches columns): after a scale's name
                // they name the model's column, alone the prototype's.
                if (isModel(field) && (kind == WordUse::Caption || kind == WordUse::Spoken))
                    continue;
                // Only OtherNames lists are split on '|'; every other use is one name.
                if (kind == WordUse::OtherNames)
                    forEachName(said, [&](std::string_view name) { table.addName(name, field); });
                else
                    table.addName(said, field);
            }
        }
    }
    // The endings of a model column come from both its prototype unit and its own words, in every
    // use: the prototype MM caption "milimeters" becomes the ModelMM ending " milimeters".
    for (const std::string& code : codes) {
        for (const Field field : {Field::ModelMM, Field::ModelInches}) {
            const Field prototype = field == Field::ModelMM ? Field::MM : Field::Inches;
            for (const Field unit : {prototype, field}) {
                for (std::size_t use = 0; use < kUses; ++use) {
                    const Word& word = kEnglish[indexOf(unit)][use];
                    if (word.context == nullptr) continue;
                    forEachName(wordIn(code, word),
                                [&](std::string_view name) { table.addEnding(name, field); });
                }
            }
        }
    }
    return table;
}

const Table& table() {
    // Built once, on the first call of any lookup; C++ makes the initialisation of a local static
    // happen once even with several threads.
    static const Table made = makeTable();
    return made;
}

}  // namespace

Word wordOf(Field field, WordUse use) noexcept {
    // The use's enumerator is the second index of kEnglish, so the Word comes straight from the
    // English table.
    return kEnglish[indexOf(field)][static_cast<std::size_t>(use)];
}

const std::vector<Language>& languages() {
    return table().languages;
}

Headings fileHeadings(std::string_view language) {
    const std::vector<Language>& known = languages();
    const auto found = std::find_if(known.begin(), known.end(), [language](const Language& each) {
        return each.code == language;
    });
    // front() is English, since makeTable puts "en" first, so an unknown code falls back to it.
    const Language& chosen = found != known.end() ? *found : known.front();
    Headings headings;
    headings.names = chosen.file;
    return headings;
}

std::string_view languageOf(const Headings& headings) {
    const std::vector<Language>& known = languages();
    // Counts start at 0 and a later language must beat the best strictly, so ties keep the earlier
    // one.
    std::size_t best = 0, bestCount = 0;
    for (std::size_t i = 0; i < known.size(); ++i) {
        std::size_t count = 0;
        for (std::size_t field = 0; field < kFieldCount; ++field)
            if (!headings.names[field].empty() &&
                folded(headings.names[field]) == folded(known[i].file[field]))
                ++count;
        if (count > bestCount) {
            best = i;
            bestCount = count;
        }
    }
    // Empty when no field matched a file word of any language.
    return bestCount > 0 ? std::string_view(known[best].code) : std::string_view();
}

std::optional<Field> fieldNamed(std::string_view name, bool columnsOnly) {
    // Folded the same way as the table's names, so case and blanks around the name do not matter.
    const std::string small = folded(trimmed(name));
    if (small.empty()) return std::nullopt;
    const Table& words = table();
    std::optional<Field> found;
    for (const auto& [known, field] : words.names) {
        if (known == small) {
            found = field;
            break;
        }
    }
    if (!found) {
        for (const auto& [ending, field] : words.endings) {
            // The name must hold more than the ending, so something stands before the space.
            if (small.size() > ending.size() && small.ends_with(ending)) {
                found = field;
                break;
            }
        }
    }
    // With columnsOnly, Source and Scale read as no field, though their names are known.
    if (found && columnsOnly && (*found == Field::Source || *found == Field::Scale)) return {};
    return found;
}

}  // namespace sheet
