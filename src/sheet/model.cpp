/*
 * Holds the sheet's lines and scale and changes them on request: typing into a box, pasting text
 * as rows of cells, swapping lines in and out, clearing and growing the sheet. Typing and pasting
 * are worked out on copies by the const methods typed and pasted, which share typeInto, pasteRow
 * and pasteTyped; type and the swaps then put results into sheet_. One converted line is cached in
 * shownLine_ and shown_, and each method that changes an existing line or the ratio calls forget
 * so the cache never outlives that change. splitPasted turns pasted text into rows whose cells
 * view a caller-owned buffer.
 */
#include "sheet/model.h"

#include "sheet/words.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace sheet {
namespace {

bool holdsText(std::string_view text) noexcept {
    return !measure::isBlankText(text);
}

// A spreadsheet's or Copy Sheet's row of column headings: every cell that
// lands in a column holds text, and none of those in numeric columns (there
// is one at least) is a number.
bool isHeading(const std::vector<std::string_view>& cells, MeasureColumn column,
               const measure::NumberFormat& format) {
    // Walks the cells and the columns they land in together, rightward from the pasted column;
    // cells past the last column are not looked at. A row that reaches only Label gives false,
    // since numeric is never set.
    bool numeric = false;
    for (std::size_t at = indexOf(column), i = 0; at < kColumnCount && i < cells.size();
         ++at, ++i) {
        if (!holdsText(cells[i])) return false;
        if (at == indexOf(MeasureColumn::Label)) continue;
        if (measure::readNumber(cells[i], format)) return false;
        numeric = true;
    }
    return numeric;
}

}  // namespace

PastedRows splitPasted(std::string_view text, std::string& storage) {
    // Every cell's text goes into storage, which never holds more than text
    // does: reserved once, it never moves, and the views stay valid.
    storage.clear();
    storage.reserve(text.size());
    const auto keep = [&storage](std::string_view cell) {
        const std::size_t at = storage.size();
        storage.append(cell);
        return std::string_view(storage).substr(at, cell.size());
    };
    // Where a quoted field that starts at `from` closes, when it is one: its
    // closing quote followed by a tab, a line end or the end of the text.
    const auto closingQuote = [text](std::size_t from) -> std::size_t {
        // Scans from after the opening quote, skipping each doubled quote as an escaped one. The
        // first lone quote decides: followed by a tab, LF, CRLF or the end it closes the field,
        // otherwise npos sends the cell down the plain path. Example: in '"a""b"\tc' the quote at
        // index 6 closes it; in '"Big Boy" loco' the quote after Boy is followed by a space, so
        // the cell is literal.
        for (std::size_t i = from + 1; i < text.size(); ++i) {
            if (text[i] != '"') continue;
            if (i + 1 < text.size() && text[i + 1] == '"') {
                ++i;
                continue;
            }
            const std::string_view after = text.substr(i + 1);
            if (after.empty() || after.front() == '\t' || after.front() == '\n' ||
                after.starts_with("\r\n"))
                return i;
            return std::string_view::npos;
        }
        return std::string_view::npos;
    };
    PastedRows rows;
    std::size_t at = 0;
    // Each outer pass makes one row and the inner loop adds a cell per tab-separated field. Empty
    // text gives no rows, and text ending in a line end gives no empty last row because at reaches
    // the end.
    while (at < text.size()) {
        std::vector<std::string_view>& cells = rows.emplace_back();
        for (;;) {
            std::size_t end;
            if (const std::size_t close = text[at] == '"' ? closingQuote(at) : text.npos;
                close != text.npos) {
                const std::size_t start = storage.size();
                // Copies the enclosed text, keeping one quote of each doubled pair by skipping the
                // second; tabs and line ends inside stay in the cell.
                for (std::size_t i = at + 1; i < close; ++i) {
                    storage += text[i];
                    if (text[i] == '"') ++i;
                }
                cells.push_back(std::string_view(storage).substr(start));
                end = close + 1;
            } else {
                // npos is the largest size_t, so min picks whichever of tab or LF comes first, and
                // npos only when neither follows.
                end = std::min(text.find('\t', at), text.find('\n', at));
                if (end == text.npos) end = text.size();
                std::size_t cellEnd = end;
                // A CR right before the LF belongs to the line end and is dropped from the cell; a
                // CR elsewhere stays as text.
                if (end < text.size() && text[end] == '\n' && cellEnd > at &&
                    text[cellEnd - 1] == '\r')
                    --cellEnd;
                cells.push_back(keep(text.substr(at, cellEnd - at)));
            }
            if (end < text.size() && text[end] == '\r') ++end;  // a quoted field's CRLF
            if (end >= text.size()) {
                at = text.size();
                break;
            }
            at = end + 1;
            if (text[end] == '\n') break;
            // A tab as the very last character still separates a cell, so 'a\t' gives {a, empty};
            // a tab before an LF gets its empty cell from the next pass instead.
            if (at == text.size()) {
                cells.emplace_back();
                break;
            }
        }
    }
    return rows;
}

SheetModel::SheetModel(measure::NumberFormat typedIn, int maxLines)
    : maxLines_(std::clamp(maxLines, kStartLines, kMaxLines)) {
    sheet_.notation = std::move(typedIn);
    sheet_.lines.resize(kStartLines);
}

const ShownLine& SheetModel::shown(int index) const {
    if (shownLine_ != index) {
        // Cleared first so that if line() or showLine throws, the cache does not claim index while
        // shown_ holds another line.
        shownLine_ = -1;
        shown_ = showLine(line(index), sheet_.ratio, sheet_.notation);
        shownLine_ = index;
    }
    return shown_;
}

void SheetModel::forget(int line) const {
    // A negative line drops the cache whatever it holds; otherwise only when it is that line.
    if (line < 0 || shownLine_ == line) shownLine_ = -1;
}

Line SheetModel::typed(int index, MeasureColumn column, std::string_view text) const {
    // Works on a copy, so the sheet stays as it is; typeInto may still refresh the conversion
    // cache through shown().
    Line changing = line(index);
    typeInto(changing, index, column, text);
    return changing;
}

void SheetModel::type(int index, MeasureColumn column, std::string_view text) {
    // at() throws for an index outside the sheet before anything changes; forget follows so the
    // next shown() converts the new text.
    typeInto(sheet_.lines.at(static_cast<std::size_t>(index)), index, column, text);
    forget(index);
}

void SheetModel::typeInto(Line& changing, int index, MeasureColumn column,
                          std::string_view text) const {
    // The note is independent of the length, so source, typed and partner stay as they were.
    if (column == MeasureColumn::Label) {
        changing.note = text;
        return;
    }
    if (isFeetOrInches(column)) {
        // The partner keeps the text the line showed: typed, converted, or
        // nothing on a line without a length (a line past the last has none).
        const MeasureColumn partner = partnerOf(column);
        // Example: a line typed 5 in Feet, then 7 typed into Inches: Feet's text 5 is held, so the
        // line becomes source Inches, typed 7, partner 5. shown(index) converts the stored line
        // index, which is why changing must be that line as it stands.
        if (const std::string* typed = changing.typedText(partner))
            changing.partner = *typed;
        else
            changing.partner = changing.source ? shown(index)[partner] : std::string();
    } else {
        // A column without a partner carries none, so a partner left from feet or inches would be
        // stale.
        changing.partner.clear();
    }
    changing.typed = text;
    changing.source = column;
}

SheetModel::Pasted SheetModel::pasted(int first, MeasureColumn column,
                                      std::string_view text) const {
    std::string storage;
    const PastedRows rows = splitPasted(text, storage);
    // One row with more than one cell puts the whole paste in row mode; otherwise each row is a
    // single cell for the column.
    const bool cells =
        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.size() > 1; });
    // Each cell's field: by the heading's names when it names them all,
    // otherwise from the box pasted into, to the right.
    std::vector<Field> fieldOfCell;
    if (cells && !rows.empty()) {
        std::array<bool, kFieldCount> taken{};
        bool names = false;
        for (const std::string_view name : rows.front()) {
            const std::optional<Field> named = fieldNamed(name);
            // An unknown or repeated name makes the first row unusable as names, and placement
            // falls back to the pasted column.
            if (!named || taken[indexOf(*named)]) {
                fieldOfCell.clear();
                break;
            }
            taken[indexOf(*named)] = true;
            names = names || (*named != Field::Source && *named != Field::Scale);
            fieldOfCell.push_back(*named);
        }
        // A heading naming only Source or Scale places nothing, so it is not used for names.
        if (!names) fieldOfCell.clear();
    }
    const auto cellOf = [&fieldOfCell](const std::vector<std::string_view>& row,
                                       Field field) -> std::optional<std::string_view> {
        // Looks only at cells the heading named and the row holds; a short row gives nullopt for
        // fields past its end.
        for (std::size_t cell = 0; cell < fieldOfCell.size() && cell < row.size(); ++cell)
            if (fieldOfCell[cell] == field) return row[cell];
        return std::nullopt;
    };
    const bool headed = !fieldOfCell.empty() || (cells && !rows.empty() &&
                                                 isHeading(rows.front(), column, sheet_.notation));
    const std::size_t heading = headed ? 1 : 0;
    // A headed paste holds at least its first row, so this cannot wrap below zero.
    const std::size_t wanted = rows.size() - heading;
    // Example: maxLines_ 100, first 98, five rows wanted: two lines come back and leftOut is 3;
    // first at or past maxLines_ gives none.
    const std::size_t room = static_cast<std::size_t>(std::max(0, maxLines_ - first));
    Pasted result;
    result.lines.resize(std::min(wanted, room));
    result.leftOut = static_cast<int>(wanted - result.lines.size());
    const auto isNumber = [this](std::string_view cell) {
        return measure::readNumber(cell, sheet_.notation).has_value();
    };
    for (std::size_t i = 0; i < result.lines.size(); ++i) {
        const int index = first + static_cast<int>(i);
        Line& line = result.lines[i];
        // Lines past the sheet's end start as blank Line values.
        if (index < lineCount()) line = this->line(index);
        const std::vector<std::string_view>& row = rows[heading + i];
        if (!cells) {
            // A blank cell is typed, blanking the box; text that is no number is reported and the
            // line kept as it was.
            if (column != MeasureColumn::Label && holdsText(row.front()) &&
                !isNumber(row.front())) {
                result.leftOutCells.push_back({index, column, std::string(row.front())});
                continue;
            }
            typeInto(line, index, column, row.front());
            continue;
        }
        // pasteTyped either takes the whole row as a typed line or changes nothing, and then the
        // row is placed cell by cell.
        if (!fieldOfCell.empty() && pasteTyped(line, row, cellOf)) continue;
        PlacedRow placed;
        for (std::size_t cell = 0; cell < row.size(); ++cell) {
            std::optional<MeasureColumn> target;
            // Under a named heading a cell goes to its named field's column, and cells past the
            // heading's count get none; otherwise cells run rightward from the pasted column until
            // the columns run out.
            if (!fieldOfCell.empty()) {
                if (cell < fieldOfCell.size()) {
                    const Field field = fieldOfCell[cell];
                    // Source and Scale are read by pasteTyped or not at all, so they are neither
                    // placed nor reported.
                    if (field == Field::Source || field == Field::Scale) continue;
                    target = static_cast<MeasureColumn>(indexOf(field));
                }
            } else if (indexOf(column) + cell < kColumnCount) {
                target = static_cast<MeasureColumn>(indexOf(column) + cell);
            }
            std::string_view said = row[cell];
            if (!target) {
                if (holdsText(said)) result.leftOutCells.push_back({index, {}, std::string(said)});
                continue;
            }
            // The bad cell still reaches its column as a blank, so it is reported and empties that
            // box.
            if (*target != MeasureColumn::Label && holdsText(said) && !isNumber(said)) {
                result.leftOutCells.push_back({index, target, std::string(said)});
                said = {};
            }
            placed[indexOf(*target)] = said;
        }
        pasteRow(line, index, placed);
    }
    return result;
}

template <class CellOf>
bool SheetModel::pasteTyped(Line& changing, const std::vector<std::string_view>& row,
                            const CellOf& cellOf) const {
    const std::optional<std::string_view> named = cellOf(row, Field::Source);
    if (!named) return false;
    const std::optional<Field> field = fieldNamed(*named, true);
    // Information names the note, not a length, so it cannot be a source.
    if (!field || *field == Field::Information) return false;
    const auto source = static_cast<MeasureColumn>(indexOf(*field));
    const std::string_view typed = cellOf(row, *field).value_or(std::string_view());
    const std::string_view partner =
        isFeetOrInches(source)
            ? cellOf(row, fieldOf(partnerOf(source))).value_or(std::string_view())
            : std::string_view();
    const auto number = [this](std::string_view cell) {
        return !holdsText(cell) || measure::readNumber(cell, sheet_.notation).has_value();
    };
    // With both cells blank there is no length to type, and either one holding text that is no
    // number rejects the row.
    if (!holdsText(typed) && !holdsText(partner)) return false;
    if (!number(typed) || !number(partner)) return false;
    changing.source = source;
    changing.typed = typed;
    changing.partner = partner;
    // The note changes only when the heading has an Information cell.
    if (const std::optional<std::string_view> note = cellOf(row, Field::Information))
        changing.note = *note;
    return true;
}

void SheetModel::pasteRow(Line& changing, int index, const PlacedRow& placed) const {
    const auto reached = [&placed](MeasureColumn which) {
        return placed[indexOf(which)].has_value();
    };
    std::array<std::string_view, kColumnCount> texts{};
    bool numbers = false;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        texts[column] = placed[column].value_or(std::string_view());
        // A numeric column counts as reached even when its cell is blank, so blanks there can
        // clear the line's length.
        numbers = numbers || (placed[column] && column != indexOf(MeasureColumn::Label));
    }
    // A row reaching only Label leaves source, typed and partner as they were.
    if (numbers) {
        const Line row = lineOf(texts);
        // Feet or inches pasted without their partner's column go through typeInto so the partner
        // keeps what the line showed; otherwise lineOf's result replaces the whole length.
        if (row.source && isFeetOrInches(*row.source) && !reached(partnerOf(*row.source))) {
            typeInto(changing, index, *row.source, row.typed);
        } else {
            changing.source = row.source;
            changing.typed = row.typed;
            changing.partner = row.partner;
        }
    }
    if (reached(MeasureColumn::Label)) changing.note = texts[indexOf(MeasureColumn::Label)];
}

void SheetModel::swapLine(int index, Line& other) {
    std::swap(sheet_.lines.at(static_cast<std::size_t>(index)), other);
    forget(index);
}

void SheetModel::swapLines(std::vector<Line>& other) {
    // Padding means the sheet never shrinks, and other receives the old lines.
    if (other.size() < sheet_.lines.size()) other.resize(sheet_.lines.size());
    std::swap(sheet_.lines, other);
    forget(-1);
}

void SheetModel::swapSheet(std::vector<Line>& lines, double& ratio) {
    swapLines(lines);
    // The forget in swapLines also covers the new ratio, since nothing converts in between.
    std::swap(sheet_.ratio, ratio);
}

void SheetModel::swapLinesFrom(int first, std::vector<Line>& other) {
    const int end = first + static_cast<int>(other.size());
    // Checked before anything changes; with end within maxLines_, addLines appends exactly the
    // missing lines. An empty other starting past the last line still appends blanks up to first.
    if (first < 0 || end > maxLines_) throw std::out_of_range("lines past the sheet's bound");
    if (end > lineCount()) addLines(end - lineCount());
    std::swap_ranges(other.begin(), other.end(),
                     sheet_.lines.begin() + static_cast<std::ptrdiff_t>(first));
    forget(-1);
}

bool SheetModel::clearLine(int index) {
    if (line(index).isBlank()) return false;
    Line blank;
    swapLine(index, blank);
    return true;
}

bool SheetModel::clearAll() {
    if (isBlank()) return false;
    std::vector<Line> blank;
    // swapLines pads the empty vector to the sheet's count, so every line becomes blank.
    swapLines(blank);
    return true;
}

bool SheetModel::isBlank() const noexcept {
    return std::all_of(sheet_.lines.begin(), sheet_.lines.end(),
                       [](const Line& each) { return each.isBlank(); });
}

int SheetModel::addLines(int count) {
    const int previousCount = lineCount();
    // Example: 95 lines, maxLines_ 100 and count 10 add 5; a negative count adds none.
    const int added = std::clamp(count, 0, maxLines_ - previousCount);
    if (added == 0) return 0;
    sheet_.lines.resize(static_cast<std::size_t>(previousCount + added));
    return added;
}

void SheetModel::setRatio(double ratio) {
    // An unchanged ratio keeps the cache; any other invalidates every line's conversion, since
    // each shown length depends on it.
    if (ratio == sheet_.ratio) return;
    sheet_.ratio = ratio;
    forget(-1);
}

}  // namespace sheet
