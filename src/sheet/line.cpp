#include "sheet/line.h"

#include "sheet/rows.h"

namespace sheet {

const std::string* Line::typedText(MeasureColumn column) const noexcept {
    if (column == MeasureColumn::Label) return &note;
    if (!source) return nullptr;
    if (column == *source) return &typed;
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

ShownLine showLine(const Line& line, double ratio, const measure::NumberFormat& typedIn) {
    ShownLine shown;
    shown.values = detail::convertRow(detail::viewOf(line), line.source, ratio, typedIn,
                                      [&shown](MeasureColumn column, std::string_view text, bool) {
                                          shown.text[indexOf(column)] = text;
                                      });
    return shown;
}

}  // namespace sheet
