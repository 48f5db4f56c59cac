/*
 * Builds a Line from a row's texts and derives what its boxes show. lineOf keeps only the chosen
 * source's text, its feet-or-inches partner and the note, and leaves the choice of source to
 * detail::sourceOf. showLine reads the typed numbers in the sheet's notation and passes them with
 * the ratio to detail::convertRow. Its show callback then takes each box's text and swaps in the
 * local decimal sign on converted boxes.
 */
#include "sheet/line.h"

#include "sheet/rows.h"

namespace sheet {

const std::string* Line::typedText(MeasureColumn column) const noexcept {
    // The note is typed text even on a line without a source, so Label is checked first.
    if (column == MeasureColumn::Label) return &note;
    if (!source) return nullptr;
    if (column == *source) return &typed;
    // With Inches as the source, Feet gives &partner, while with MM as the source Feet gives
    // nullptr.
    if (isFeetOrInches(*source) && column == partnerOf(*source)) return &partner;
    return nullptr;
}

Line lineOf(const std::array<std::string_view, kColumnCount>& texts,
            std::optional<MeasureColumn> source) {
    Line line;
    line.source = detail::sourceOf({texts, source, std::nullopt});
    if (line.source) {
        line.typed = texts[indexOf(*line.source)];
        if (isFeetOrInches(*line.source)) line.partner = texts[indexOf(partnerOf(*line.source))];
    }
    line.note = texts[indexOf(MeasureColumn::Label)];
    return line;
}

std::string localDecimal(std::string_view written, const measure::NumberFormat& local) {
    std::string text(written);
    // Only the first period is replaced: "3.370" with "," becomes "3,370", and "inf" has none and
    // stays as it is.
    if (local.decimal.empty() || local.decimal == ".") return text;
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, local.decimal);
    return text;
}

std::string flatNote(std::string_view note) {
    std::string flat(note);
    // Each character is swapped one for one, so the length is unchanged and CRLF becomes two
    // spaces.
    for (char& c : flat)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return flat;
}

ShownLine showLine(const Line& line, double ratio, const measure::NumberFormat& typedIn) {
    ShownLine shown;
    detail::RowView row = detail::viewOf(line);
    if (line.source) {
        // Each typed number is read once: for the conversion, and to tell a
        // text that is none (counted as 0) from an empty one.
        const auto read = [&](MeasureColumn column, std::string_view text) {
            const std::optional<double> number = measure::readNumber(text, typedIn);
            // Only a text that holds more than blanks yet reads as no number is flagged: "" gives
            // 0 unflagged, "abc" gives 0 flagged.
            shown.unreadable[indexOf(column)] = !number && !measure::isBlankText(text);
            return number.value_or(0);
        };
        const double source = read(*line.source, line.typed);
        // The partner is read only for feet or inches. Any other source has no partner text, and 0
        // is passed in its place.
        const double partner =
            isFeetOrInches(*line.source) ? read(partnerOf(*line.source), line.partner) : 0;
        row.numbers = detail::RowView::Numbers{source, partner, std::nullopt, ratio};
    }
    const bool plain = typedIn.decimal.empty() || typedIn.decimal == ".";
    const auto show = [&](MeasureColumn column, std::string_view text, bool typed) {
        // What the window writes reads back as the same number where the
        // user types: with their decimal sign.
        shown.text[indexOf(column)] =
            typed || plain ? std::string(text) : localDecimal(text, typedIn);
    };
    // convertRow calls show for the boxes. Typed boxes keep their text exactly, and converted ones
    // get the local decimal sign unless the notation is plain.
    shown.values = detail::convertRow(row, line.source, ratio, typedIn, show);
    return shown;
}

}  // namespace sheet
