#include "window/Printing.h"

#include "toolkit/units.h"
#include "window/StatusLine.h"
#include "window/frmMeasure.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The printed columns: the window's five numeric ones, the prototype and the
// model as a ruler reads them, and the note last.
constexpr std::size_t kPrototypeRuler = kColumnCount - 1;
constexpr std::size_t kModelRuler = kColumnCount;
constexpr std::size_t kNote = kColumnCount + 1;
constexpr std::size_t kPrintedColumns = kColumnCount + 2;

// The columns each caption stands over: prototype, model, rulers, note.
constexpr std::pair<std::size_t, std::size_t> kGroupSpans[] = {
    {0, 2}, {3, 4}, {kPrototypeRuler, kModelRuler}, {kNote, kNote}};

// A text laid out in a width. It wraps at spaces, and anywhere in a word too
// long for the width (a number of many digits), so that nothing is cut off.
// Its lines are a fixed pitch apart, so that the cells of a row line up and a
// row taller than a page can be split between any two of its lines.
class Block {
public:
    Block(const QString& text, const QFont& font, const QPaintDevice* device, qreal width,
          Qt::Alignment alignment)
        : pitch_(QFontMetricsF(font, device).lineSpacing()) {
        if (text.isEmpty()) return;
        layout_ = std::make_unique<QTextLayout>(text, font, device);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout_->setTextOption(option);
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            line.setLineWidth(width);
            line.setPosition({0, pitch_ * lines_});
            ++lines_;
        }
        layout_->endLayout();
    }

    int lines() const noexcept { return lines_; }
    qreal pitch() const noexcept { return pitch_; }
    qreal height() const noexcept { return pitch_ * lines_; }

    // Draws the lines from `first` on, `count` of them at most, the first
    // with its top at `topLeft`.
    void draw(QPainter& painter, QPointF topLeft, int first, int count) const {
        const int end = std::min(lines_, first + count);
        for (int line = first; line < end; ++line)
            layout_->lineAt(line).draw(&painter, topLeft - QPointF(0, pitch_ * first));
    }
    void draw(QPainter& painter, QPointF topLeft) const { draw(painter, topLeft, 0, lines_); }

private:
    std::unique_ptr<QTextLayout> layout_;
    qreal pitch_;
    int lines_ = 0;
};

// A note read from a file may hold tabs and line breaks; they print as
// spaces, as Copy Sheet writes them.
QString flattened(const QString& text) {
    return QString::fromStdString(sheet::flatNote(text.toStdString()));
}

// The texts of a printed row, left to right.
std::array<QString, kPrintedColumns> rowTexts(const sheet::ShownLine& shown) {
    std::array<QString, kPrintedColumns> texts;
    for (std::size_t column = 0; column < kPrototypeRuler; ++column)
        texts[column] = QString::fromStdString(shown.text[column]);
    if (shown.values)
        std::tie(texts[kPrototypeRuler], texts[kModelRuler]) = rulerTexts(*shown.values);
    texts[kNote] = flattened(QString::fromStdString(shown[MeasureColumn::Label]));
    return texts;
}

// The note reads left to right from its edge, the numbers line up on the
// right, as in the window.
Qt::Alignment alignmentOf(std::size_t column) {
    return column == kNote ? Qt::AlignLeft : Qt::AlignRight;
}

// Raises the printer's margins to kPrintMarginMM where they are narrower. A
// page too small for that keeps its own; bodyOf keeps the margins all the
// same.
void raiseMargins(QPrinter& printer) {
    const QMarginsF set = printer.pageLayout().margins(QPageLayout::Millimeter);
    const auto least = [](qreal margin) { return std::max(margin, kPrintMarginMM); };
    printer.setPageMargins(
        {least(set.left()), least(set.top()), least(set.right()), least(set.bottom())},
        QPageLayout::Millimeter);
}

// Where the page is drawn on, in the painter's coordinates: the paper less
// the margins, each kPrintMarginMM at least, also where raiseMargins could
// not raise them and on a printer that prints on the full page (which does
// not keep to its margins for us).
QRectF bodyOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const int dpi = printer.resolution();
    const qreal least = kPrintMarginMM / 25.4 * dpi;
    const QMargins set = layout.marginsPixels(dpi);
    const QMarginsF margins(std::max<qreal>(set.left(), least), std::max<qreal>(set.top(), least),
                            std::max<qreal>(set.right(), least),
                            std::max<qreal>(set.bottom(), least));
    // The painter starts at the corner of the paint rect: the margins'
    // corner, or the paper's on the full page.
    return QRectF(layout.fullRectPixels(dpi))
        .marginsRemoved(margins)
        .translated(-layout.paintRectPixels(dpi).topLeft());
}

// A row of the table, or the part of one that fits on a page.
struct Piece {
    std::size_t row;
    int firstLine;
    int lines;
};

class Printout {
public:
    Printout(QPrinter& printer, QPainter& painter, const sheet::SheetModel& model,
             const PrintedHeadings& headings);
    void paint();

private:
    struct Row {
        std::optional<std::size_t> typedIn;  // the shaded column
        std::vector<Block> cells;
        int lines;
    };

    std::array<QString, kPrintedColumns> units() const;
    std::array<QString, std::size(kGroupSpans)> captions() const;
    void layOutColumns(const std::vector<std::array<QString, kPrintedColumns>>& texts);
    void paginate();
    // The heading's height, drawn at the top of the page when `draw` is set.
    qreal heading(bool draw);
    // The foot's height, drawn at the bottom of the page when `draw` is set.
    qreal foot(int page, int pages, bool draw);
    void drawPiece(const Piece& piece, qreal top);
    qreal width(std::size_t first, std::size_t last) const {
        return lefts_[last + 1] - lefts_[first];
    }
    // Where a cell's text starts, and how wide it is: the note keeps further
    // from the model ruler's numbers, which end at its left.
    qreal textLeft(std::size_t column) const {
        return lefts_[column] + (column == kNote ? 2 * pad_ : pad_);
    }
    qreal textWidth(std::size_t column) const {
        return lefts_[column + 1] - pad_ - textLeft(column);
    }
    qreal pieceHeight(int lines) const { return lines * pitch_ + 2 * vpad_; }
    Block block(const QString& text, const QFont& font, qreal width,
                Qt::Alignment alignment) const {
        return {text, font, &printer_, width, alignment};
    }
    void rule(qreal y, const QColor& colour) {
        painter_.setPen(QPen(colour, thin_));
        painter_.drawLine(QPointF(body_.left(), y), QPointF(body_.right(), y));
    }

    QPrinter& printer_;
    QPainter& painter_;
    const PrintedHeadings& headings_;
    QRectF body_;
    QFont font_, bold_, title_, small_;
    qreal pitch_, pad_, vpad_, thin_;
    std::array<qreal, kPrintedColumns + 1> lefts_{};
    std::vector<Row> rows_;
    std::vector<std::vector<Piece>> pages_;
};

Printout::Printout(QPrinter& printer, QPainter& painter, const sheet::SheetModel& model,
                   const PrintedHeadings& headings)
    : printer_(printer), painter_(painter), headings_(headings), body_(bodyOf(printer)) {
    font_ = painter.font();
    font_.setPointSize(10);
    bold_ = font_;
    bold_.setBold(true);
    title_ = bold_;
    title_.setPointSize(14);
    small_ = font_;
    small_.setPointSize(9);
    pitch_ = QFontMetricsF(font_, &printer).lineSpacing();
    // Space enough between columns that numbers side by side never read as
    // one.
    pad_ = pitch_ * 0.4;
    vpad_ = pitch_ / 4;
    thin_ = printer.resolution() / 144.0;  // half a point

    std::vector<std::array<QString, kPrintedColumns>> texts;
    std::vector<std::optional<std::size_t>> typedIn;
    for (int line = 0; line < model.lineCount(); ++line) {
        if (model.line(line).isBlank()) continue;
        texts.push_back(rowTexts(model.shown(line)));
        const std::optional<MeasureColumn> source = model.line(line).source;
        typedIn.push_back(source ? std::optional(indexOf(*source)) : std::nullopt);
    }
    layOutColumns(texts);
    rows_.reserve(texts.size());
    for (std::size_t row = 0; row < texts.size(); ++row) {
        Row laidOut{typedIn[row], {}, 1};
        for (std::size_t column = 0; column < kPrintedColumns; ++column) {
            laidOut.cells.push_back(
                block(texts[row][column], font_, textWidth(column), alignmentOf(column)));
            laidOut.lines = std::max(laidOut.lines, laidOut.cells.back().lines());
        }
        rows_.push_back(std::move(laidOut));
    }
    paginate();
}

std::array<QString, kPrintedColumns> Printout::units() const {
    std::array<QString, kPrintedColumns> units;
    std::copy_n(headings_.units.begin(), kPrototypeRuler, units.begin());
    units[kPrototypeRuler] =
        QCoreApplication::translate("Printing", "Prototype", "over the prototype length in 64ths");
    units[kModelRuler] =
        QCoreApplication::translate("Printing", "Model", "over the model length in 64ths");
    units[kNote] = headings_.units[indexOf(MeasureColumn::Label)];
    return units;
}

std::array<QString, std::size(kGroupSpans)> Printout::captions() const {
    return {headings_.groups[0], headings_.groups[1],
            QCoreApplication::translate("Printing", "Ruler, to 1/64 in",
                                        "over the lengths in feet, inches and 64ths"),
            headings_.groups[2]};
}

// Each column but the note is as wide as its widest text, a sixth of the
// body at most, and each caption's columns together as wide as the caption;
// the note takes the rest, a fifth of the body at least. Columns that do
// not fit beside that fifth are narrowed alike, and their texts wrap.
void Printout::layOutColumns(const std::vector<std::array<QString, kPrintedColumns>>& texts) {
    const QFontMetricsF plain(font_, &printer_);
    const QFontMetricsF heavy(bold_, &printer_);
    const std::array<QString, kPrintedColumns> headed = units();
    std::array<qreal, kPrintedColumns> widths{};
    for (std::size_t column = 0; column < kNote; ++column) {
        qreal widest = heavy.horizontalAdvance(headed[column]);
        for (const auto& row : texts)
            widest = std::max(widest, plain.horizontalAdvance(row[column]));
        // A hair more than the widest text: the layout rounds the advances
        // it adds up, and a text as wide as its line may wrap.
        widths[column] = std::min(widest + pitch_ / 8 + 2 * pad_, body_.width() / 6);
    }
    const auto captioned = captions();
    for (std::size_t group = 0; group < captioned.size(); ++group) {
        const auto [first, last] = kGroupSpans[group];
        if (last == kNote) continue;
        qreal spanned = 0;
        for (std::size_t column = first; column <= last; ++column) spanned += widths[column];
        const qreal wanted =
            std::min(heavy.horizontalAdvance(captioned[group]) + 4 * pad_, body_.width() / 3);
        if (spanned < wanted)
            for (std::size_t column = first; column <= last; ++column)
                widths[column] += (wanted - spanned) / static_cast<qreal>(last - first + 1);
    }
    qreal numbers = 0;
    for (std::size_t column = 0; column < kNote; ++column) numbers += widths[column];
    const qreal room = body_.width() * 4 / 5;
    if (numbers > room)
        for (std::size_t column = 0; column < kNote; ++column) widths[column] *= room / numbers;
    widths[kNote] = body_.width() - std::min(numbers, room);
    lefts_[0] = body_.left();
    for (std::size_t column = 0; column < kPrintedColumns; ++column)
        lefts_[column + 1] = lefts_[column] + widths[column];
}

// Rows go onto a page while they fit under its heading and above its foot.
// A row taller than a whole page is the one that is split, line by line,
// starting on a page of its own.
void Printout::paginate() {
    const qreal room = body_.height() - heading(false) - foot(99999, 99999, false);
    const int linesPerPage = std::max(1, static_cast<int>((room - 2 * vpad_) / pitch_));
    pages_.assign(1, {});
    qreal used = 0;
    const auto newPage = [this, &used] {
        pages_.emplace_back();
        used = 0;
    };
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const int lines = rows_[row].lines;
        if (used + pieceHeight(lines) > room && !pages_.back().empty()) newPage();
        if (lines <= linesPerPage) {
            pages_.back().push_back({row, 0, lines});
            used += pieceHeight(lines);
            continue;
        }
        for (int first = 0; first < lines; first += linesPerPage) {
            if (first > 0) newPage();
            const int count = std::min(linesPerPage, lines - first);
            pages_.back().push_back({row, first, count});
            used += pieceHeight(count);
        }
    }
}

qreal Printout::heading(bool draw) {
    qreal y = body_.top();
    const auto put = [this, draw, &y](const Block& text, qreal left, qreal below) {
        if (draw) text.draw(painter_, {left, y});
        y += text.height() + below;
    };
    painter_.setPen(Qt::black);
    put(block(headings_.title, title_, body_.width(), Qt::AlignLeft), body_.left(), pitch_ / 2);
    put(block(QCoreApplication::translate("Printing", "Scale %1").arg(headings_.scale), font_,
              body_.width(), Qt::AlignLeft),
        body_.left(), 0);

    // The key, after a swatch of the shading it explains.
    const qreal swatch = QFontMetricsF(small_, &printer_).height() * 0.7;
    const Block key = block(
        QCoreApplication::translate(
            "Printing", "Shaded: the length as typed; the other lengths are converted from it."),
        small_, body_.width() - swatch - pad_, Qt::AlignLeft);
    if (draw) {
        const QRectF square(body_.left(), y + (key.pitch() - swatch) / 2, swatch, swatch);
        painter_.fillRect(square, toolkit::toQColor(frmMeasure::kHighlight));
        painter_.setPen(QPen(Qt::gray, thin_));
        painter_.drawRect(square);
        painter_.setPen(Qt::black);
    }
    put(key, body_.left() + swatch + pad_, pitch_ / 2);

    // Headed like the window: the group captions over their columns, then
    // each column's unit.
    const auto captioned = captions();
    std::vector<Block> over;
    int lines = 1;
    for (std::size_t group = 0; group < captioned.size(); ++group) {
        const auto [first, last] = kGroupSpans[group];
        over.push_back(
            block(captioned[group], bold_, width(first, last) - 2 * pad_, Qt::AlignHCenter));
        lines = std::max(lines, over.back().lines());
    }
    if (draw)
        for (std::size_t group = 0; group < captioned.size(); ++group) {
            const auto [first, last] = kGroupSpans[group];
            const QRectF area(lefts_[first] + pad_ / 2, y, width(first, last) - pad_,
                              pieceHeight(lines));
            painter_.fillRect(area, QColor(224, 224, 224));
            over[group].draw(painter_, {lefts_[first] + pad_, y + vpad_});
        }
    y += pieceHeight(lines);

    const std::array<QString, kPrintedColumns> headed = units();
    std::vector<Block> unitBlocks;
    lines = 1;
    for (std::size_t column = 0; column < kPrintedColumns; ++column) {
        unitBlocks.push_back(block(headed[column], bold_, textWidth(column), alignmentOf(column)));
        lines = std::max(lines, unitBlocks.back().lines());
    }
    if (draw)
        for (std::size_t column = 0; column < kPrintedColumns; ++column)
            unitBlocks[column].draw(painter_, {textLeft(column), y + vpad_});
    y += pieceHeight(lines);
    if (draw) rule(y, Qt::black);
    return y - body_.top();
}

// The file at the left, the date in the middle, the page at the right.
qreal Printout::foot(int page, int pages, bool draw) {
    const qreal fifth = body_.width() / 5;
    const Block parts[] = {
        block(headings_.fileName, small_, 2 * fifth - pad_, Qt::AlignLeft),
        block(headings_.date, small_, fifth, Qt::AlignHCenter),
        block(QCoreApplication::translate("Printing", "Page %1 of %2").arg(page).arg(pages), small_,
              2 * fifth - pad_, Qt::AlignRight)};
    const qreal lefts[] = {body_.left(), body_.left() + 2 * fifth, body_.left() + 3 * fifth + pad_};
    qreal height = 0;
    for (const Block& part : parts) height = std::max(height, part.height());
    const qreal top = body_.bottom() - height;
    if (draw) {
        rule(top - vpad_, Qt::black);
        painter_.setPen(Qt::black);
        for (std::size_t part = 0; part < std::size(parts); ++part)
            parts[part].draw(painter_, {lefts[part], top});
    }
    return height + 2 * vpad_;
}

void Printout::drawPiece(const Piece& piece, qreal top) {
    const Row& row = rows_[piece.row];
    const qreal height = pieceHeight(piece.lines);
    if (row.typedIn) {
        const std::size_t column = *row.typedIn;
        painter_.fillRect(QRectF(lefts_[column], top, width(column, column), height)
                              .adjusted(thin_, thin_, -thin_, -thin_),
                          toolkit::toQColor(frmMeasure::kHighlight));
    }
    painter_.setPen(Qt::black);
    for (std::size_t column = 0; column < kPrintedColumns; ++column)
        row.cells[column].draw(painter_, {textLeft(column), top + vpad_}, piece.firstLine,
                               piece.lines);
    rule(top + height, QColor(192, 192, 192));
}

void Printout::paint() {
    const int pages = static_cast<int>(pages_.size());
    for (int page = 0; page < pages; ++page) {
        if (page > 0) printer_.newPage();
        qreal top = body_.top() + heading(true);
        for (const Piece& piece : pages_[static_cast<std::size_t>(page)]) {
            drawPiece(piece, top);
            top += pieceHeight(piece.lines);
        }
        foot(page + 1, pages, true);
    }
}

}  // namespace

void printSheet(QPrinter& printer, const sheet::SheetModel& model,
                const PrintedHeadings& headings) {
    raiseMargins(printer);
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    Printout printout(printer, painter, model, headings);
    printout.paint();
}
