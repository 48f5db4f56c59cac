#include "window/TemplatePrinting.h"

#include "sheet/convert.h"
#include "sheet/line.h"
#include "sheet/templates.h"
#include "window/NumberFormat.h"
#include "window/Printing.h"
#include "window/Scale.h"
#include "window/StatusLine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include <langinfo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Sizes on paper, in millimetres.
constexpr double kStripHeight = 6;
// How far the cut marks at a strip's ends reach above and below it.
constexpr double kCutMark = 1.5;
// The width of marks and edges: thin enough to cut on, thick enough for any
// printer.
constexpr double kFine = 0.1;
constexpr double kRowGap = 3;
constexpr double kRuleHeight = 18;
constexpr double kBarHeight = 3;
// The calibration bars: 100 mm, and 4 inches.
constexpr double kMetricBar = 100;
constexpr double kInchBar = 4 * 25.4;
constexpr double kLongMark = 5;

// A strip is a tone, with no outline to blur where it ends; the cut marks
// stand beyond its ends. The calibration bars are darker, to tell apart.
constexpr QColor kStripTone(200, 200, 200);
constexpr QColor kBarTone(96, 96, 96);

// The job option under which Qt's printing system plugin takes the options
// it hands to CUPS, names and values in turn (PPK_CupsOptions of Qt's own
// print dialog); other print engines ignore it.
constexpr auto kJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The body of a page in millimetres from the paper's top left corner: the
// paper less margins of kPrintMarginMM at least, also where the printer
// keeps narrower ones or prints on the full page.
QRectF bodyOf(const QPageLayout& layout) {
    const QMarginsF set = layout.margins(QPageLayout::Millimeter);
    const auto least = [](qreal margin) { return std::max(margin, kPrintMarginMM); };
    return layout.fullRect(QPageLayout::Millimeter)
        .marginsRemoved(
            {least(set.left()), least(set.top()), least(set.right()), least(set.bottom())});
}

double markLength(sheet::MarkSize size) {
    switch (size) {
        case sheet::MarkSize::Long:
            return kLongMark;
        case sheet::MarkSize::Middle:
            return 3.5;
        case sheet::MarkSize::Short:
            break;
    }
    return 2;
}

QString decimal(double value, const measure::NumberFormat& shownIn) {
    return QString::fromStdString(sheet::localDecimal(measure::Round3Dec(value), shownIn));
}

// One row of the templates: a strip, a piece of one, or a line too long to
// draw, under the line's words.
struct Row {
    QString heading;    // "Line 3: platform edge"
    QString lengths;    // "model 11.481 mm, 29/64 in; prototype ..."
    QString aside;      // "1 of 2: 91.000 mm", at the right of the heading
    double length = 0;  // 0: no strip
    bool joinsBefore = false, joinsAfter = false;
};

class Templates {
public:
    Templates(QPagedPaintDevice& device, QPainter& painter, const sheet::Sheet& sheet,
              const measure::NumberFormat& shownIn, const TemplateWords& words, bool scaled);
    int paint();

private:
    // Device coordinates of a point given in millimetres from the body's
    // top left corner.
    QPointF at(double x, double y) const {
        return {(body_.left() - origin_.x() + x) * unit_, (body_.top() - origin_.y() + y) * unit_};
    }
    double textHeight(const QFont& font) const {
        return QFontMetricsF(font, &device_).height() / unit_;
    }
    double textWidth(const QFont& font, const QString& text) const {
        return QFontMetricsF(font, &device_).horizontalAdvance(text) / unit_;
    }
    void fill(double x, double y, double width, double height, const QColor& tone);
    void line(double x1, double y1, double x2, double y2, double width = kFine);
    // Writes the text with its top at y, within `width` from x.
    void text(double x, double y, double width, const QFont& font, const QString& words,
              Qt::Alignment alignment = Qt::AlignLeft);

    void addLine(int index, const sheet::Line& line);
    double rowHeight(const Row& row) const;
    void paginate();

    double heading(bool draw);
    double rule(double top, bool draw);
    double calibration(bool draw);
    double foot(int page, int pages, bool draw);
    void drawRow(const Row& row, double top);

    QPagedPaintDevice& device_;
    QPainter& painter_;
    const sheet::Sheet& sheet_;
    const measure::NumberFormat& shownIn_;
    const TemplateWords& words_;
    bool scaled_;
    QRectF body_;     // in millimetres on the paper
    QPointF origin_;  // where the painter starts, in millimetres on the paper
    double unit_;     // device pixels per millimetre
    double width_;    // the body's width, in millimetres
    QFont plain_, bold_, title_, small_;
    std::vector<Row> rows_;
    std::vector<std::vector<std::size_t>> pages_;
};

Templates::Templates(QPagedPaintDevice& device, QPainter& painter, const sheet::Sheet& sheet,
                     const measure::NumberFormat& shownIn, const TemplateWords& words, bool scaled)
    : device_(device),
      painter_(painter),
      sheet_(sheet),
      shownIn_(shownIn),
      words_(words),
      scaled_(scaled),
      body_(bodyOf(device.pageLayout())) {
    const int dpi = device.logicalDpiX();
    unit_ = dpi / 25.4;
    const QPageLayout layout = device.pageLayout();
    origin_ = QPointF(layout.paintRectPixels(dpi).topLeft()) / unit_;
    width_ = body_.width();
    // A font every desktop has, chosen by name rather than by the desktop's
    // theme, so that the window and the command line lay out the same pages.
    plain_ = QFont(QStringLiteral("Sans Serif"));
    plain_.setStyleHint(QFont::SansSerif);
    plain_.setPointSizeF(9);
    bold_ = plain_;
    bold_.setBold(true);
    title_ = bold_;
    title_.setPointSizeF(12);
    small_ = plain_;
    small_.setPointSizeF(7.5);

    for (std::size_t index = 0; index < sheet.lines.size(); ++index)
        addLine(static_cast<int>(index), sheet.lines[index]);
    paginate();
}

void Templates::addLine(int index, const sheet::Line& line) {
    const sheet::ShownLine shown = sheet::showLine(line, sheet_.ratio, sheet_.notation);
    const std::optional<double> length = sheet::stripLength(shown);
    if (!length) return;
    const measure::LineValues& values = *shown.values;
    Row row;
    const QString note = QString::fromStdString(sheet::flatNote(line.note));
    row.heading = note.isEmpty()
                      ? QCoreApplication::translate("Templates", "Line %1").arg(index + 1)
                      : QCoreApplication::translate("Templates", "Line %1: %2")
                            .arg(QString::number(index + 1), note);
    const auto [prototype, model] = rulerTexts(values);
    row.lengths =
        QCoreApplication::translate("Templates", "model %1 mm, %2; prototype %3, %4 mm",
                                    "the model length in mm and in 64ths of an inch, the prototype "
                                    "length in feet and inches and in mm")
            .arg(decimal(values.nScaleM, shownIn_), model, prototype, decimal(values.mm, shownIn_));
    if (*length > sheet::kLongestStripMM) {
        row.aside = QCoreApplication::translate("Templates", "longer than %1 m on paper: no strip")
                        .arg(sheet::kLongestStripMM / 1000);
        rows_.push_back(row);
        return;
    }
    const std::vector<double> pieces = sheet::stripPieces(*length, width_);
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        Row part = row;
        part.length = pieces[piece];
        if (pieces.size() > 1) {
            part.aside = QCoreApplication::translate("Templates", "%1 of %2: %3 mm",
                                                     "a piece of a strip, its length")
                             .arg(QString::number(piece + 1), QString::number(pieces.size()),
                                  decimal(pieces[piece], shownIn_));
            part.joinsBefore = piece > 0;
            part.joinsAfter = piece + 1 < pieces.size();
        }
        rows_.push_back(std::move(part));
    }
}

double Templates::rowHeight(const Row& row) const {
    const double words = textHeight(bold_) + textHeight(plain_);
    if (row.length == 0) return words + kRowGap;
    return words + 2 * kCutMark + kStripHeight + kRowGap;
}

// Rows go onto a page while they fit between its heading (and on the first
// page the rule) and its calibration bars; a page takes one row at least.
void Templates::paginate() {
    const double below = calibration(false) + foot(99999, 99999, false);
    const double firstTop = heading(false) + rule(0, false);
    pages_.assign(1, {});
    double used = firstTop;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const double height = rowHeight(rows_[row]);
        if (used + height > body_.height() - below && !pages_.back().empty()) {
            pages_.emplace_back();
            used = heading(false);
        }
        pages_.back().push_back(row);
        used += height;
    }
}

void Templates::fill(double x, double y, double width, double height, const QColor& tone) {
    painter_.fillRect(QRectF(at(x, y), at(x + width, y + height)), tone);
}

void Templates::line(double x1, double y1, double x2, double y2, double width) {
    painter_.setPen(QPen(Qt::black, width * unit_, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(at(x1, y1), at(x2, y2));
}

void Templates::text(double x, double y, double width, const QFont& font, const QString& words,
                     Qt::Alignment alignment) {
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    const QPointF topLeft = at(x, y);
    painter_.drawText(QRectF(topLeft, QSizeF(width * unit_, textHeight(font) * unit_)),
                      static_cast<int>(alignment | Qt::AlignTop | Qt::TextSingleLine), words);
}

// The title on every page, and the warning when the printout is scaled.
double Templates::heading(bool draw) {
    double y = 0;
    const QString title =
        QCoreApplication::translate("Templates", "Templates at true size, scale %1")
            .arg(words_.scale);
    if (draw) text(0, y, width_, title_, title);
    y += textHeight(title_);
    if (scaled_) {
        const QString warning = QCoreApplication::translate(
            "Templates",
            "Your print settings scale this printout (fit to page, or more than one "
            "page per sheet): its lengths are not true.");
        const QFontMetricsF metrics(bold_, &device_);
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width_ * unit_, 1e6),
                                                   Qt::TextWordWrap | Qt::AlignLeft, warning);
        if (draw) {
            painter_.setFont(bold_);
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(at(0, y), bounds.size()), Qt::TextWordWrap | Qt::AlignLeft,
                              warning);
        }
        y += bounds.height() / unit_;
    }
    return y + 2;
}

// The scale rule: feet along the top edge, metres along the bottom, the
// numbers between. Gives its height with its caption and the room after it.
double Templates::rule(double top, bool draw) {
    const double captionHeight = textHeight(small_);
    const double height = captionHeight + 1 + kRuleHeight + 4;
    if (!draw) return height;
    text(0, top, width_, small_,
         QCoreApplication::translate(
             "Templates",
             "Scale rule %1: prototype feet along the top edge, metres along the bottom")
             .arg(words_.scale));
    const double y = top + captionHeight + 1;
    const double bottom = y + kRuleHeight;
    line(0, y, width_, y);
    line(0, bottom, width_, bottom);
    line(width_, y, width_, bottom);
    const sheet::ScaleRule marks = sheet::scaleRule(sheet_.ratio, width_);
    const double numberHeight = textHeight(small_);
    const auto number = [&](const sheet::RuleMark& mark, double numberTop) {
        if (!mark.number) return;
        const QString written = QString::fromStdString(
            sheet::localDecimal(measure::writeRatio(*mark.number), shownIn_));
        const double wide = textWidth(small_, written);
        // The zero's number starts at the rule's end; one that would pass the
        // other end is left out.
        const double left = mark.at == 0 ? 0.4 : mark.at - wide / 2;
        if (left + wide > width_) return;
        text(left, numberTop, wide + 1, small_, written);
    };
    for (const sheet::RuleMark& mark : marks.feet) {
        line(mark.at, y, mark.at, y + markLength(mark.size));
        number(mark, y + kLongMark + 0.3);
    }
    for (const sheet::RuleMark& mark : marks.metres) {
        line(mark.at, bottom, mark.at, bottom - markLength(mark.size));
        number(mark, bottom - kLongMark - 0.3 - numberHeight);
    }
    return height;
}

// The calibration bars at the foot of every page: 100 mm marked every
// centimetre above it, 4 inches marked every inch below it.
double Templates::calibration(bool draw) {
    const double words = textHeight(small_);
    const double height = words + 1 + kCutMark + 2 * kBarHeight + 1 + kCutMark + 2;
    if (!draw) return height;
    const double top = body_.height() - foot(1, 1, false) - height;
    text(0, top, width_, small_,
         QCoreApplication::translate(
             "Templates",
             "Measure this bar: it must be 100 mm. If not, print at 100 % (no fit to "
             "page)."));
    const double metric = top + words + 1 + kCutMark;
    const double inch = metric + kBarHeight + 1;
    fill(0, metric, kMetricBar, kBarHeight, kBarTone);
    fill(0, inch, kInchBar, kBarHeight, kBarTone);
    for (int centimetre = 0; centimetre <= 10; ++centimetre)
        line(centimetre * 10.0, metric - kCutMark, centimetre * 10.0, metric);
    for (int inches = 0; inches <= 4; ++inches)
        line(inches * 25.4, inch + kBarHeight, inches * 25.4, inch + kBarHeight + kCutMark);
    const double beside = textHeight(small_);
    text(kInchBar + 3, metric + (kBarHeight - beside) / 2, 30, small_,
         QCoreApplication::translate("Templates", "100 mm"));
    text(kInchBar + 3, inch + (kBarHeight - beside) / 2, 30, small_,
         QCoreApplication::translate("Templates", "4 in", "four inches"));
    return height;
}

// The file at the left, the page at the right.
double Templates::foot(int page, int pages, bool draw) {
    const double height = textHeight(small_);
    if (draw) {
        const double top = body_.height() - height;
        text(0, top, width_ / 2, small_, words_.fileName);
        text(width_ / 2, top, width_ / 2, small_,
             QCoreApplication::translate("Printing", "Page %1 of %2").arg(page).arg(pages),
             Qt::AlignRight);
    }
    return height + 1;
}

void Templates::drawRow(const Row& row, double top) {
    double y = top;
    const double asideWidth = row.aside.isEmpty() ? 0 : textWidth(bold_, row.aside) + 3;
    const QString heading =
        QFontMetricsF(bold_, &device_)
            .elidedText(row.heading, Qt::ElideRight, (width_ - asideWidth) * unit_);
    text(0, y, width_ - asideWidth, bold_, heading);
    if (!row.aside.isEmpty())
        text(width_ - asideWidth, y, asideWidth, bold_, row.aside, Qt::AlignRight);
    y += textHeight(bold_);
    text(0, y, width_, plain_,
         QFontMetricsF(plain_, &device_).elidedText(row.lengths, Qt::ElideRight, width_ * unit_));
    y += textHeight(plain_);
    if (row.length == 0) return;

    const double strip = y + kCutMark;
    fill(0, strip, row.length, kStripHeight, kStripTone);
    for (const double end : {0.0, row.length}) {
        line(end, strip - kCutMark, end, strip);
        line(end, strip + kStripHeight, end, strip + kStripHeight + kCutMark);
    }
    // Where pieces meet, a triangle over each end points at the other, so
    // that laid end to end the two marks face each other.
    const auto join = [&](double end, double toward) {
        QPainterPath triangle;
        triangle.moveTo(at(end - 2.2 * toward, strip - kCutMark + 0.1));
        triangle.lineTo(at(end - 2.2 * toward, strip - 0.1));
        triangle.lineTo(at(end - 0.3 * toward, strip - kCutMark / 2));
        triangle.closeSubpath();
        painter_.fillPath(triangle, Qt::black);
    };
    if (row.joinsBefore) join(0, -1);
    if (row.joinsAfter) join(row.length, 1);
}

int Templates::paint() {
    const int pages = static_cast<int>(pages_.size());
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device_.newPage();
        double top = heading(true);
        if (page == 0) top += rule(top, true);
        for (const std::size_t row : pages_[static_cast<std::size_t>(page)]) {
            drawRow(rows_[row], top);
            top += rowHeight(rows_[row]);
        }
        calibration(true);
        foot(page + 1, pages, true);
    }
    return pages;
}

}  // namespace

double templateWidth(const QPageLayout& layout) {
    return bodyOf(layout).width();
}

int printTemplates(QPagedPaintDevice& device, const sheet::Sheet& sheet,
                   const measure::NumberFormat& shownIn, const TemplateWords& words, bool scaled) {
    const QMarginsF set = device.pageLayout().margins(QPageLayout::Millimeter);
    const auto least = [](qreal margin) { return std::max(margin, kPrintMarginMM); };
    device.setPageMargins(
        {least(set.left()), least(set.top()), least(set.right()), least(set.bottom())},
        QPageLayout::Millimeter);
    QPainter painter(&device);
    if (!painter.isActive()) return 0;
    Templates templates(device, painter, sheet, shownIn, words, scaled);
    return templates.paint();
}

QStringList trueSizeOptions(QStringList jobOptions) {
    const auto set = [&jobOptions](const QString& name, const QString& value) {
        for (qsizetype at = 0; at + 1 < jobOptions.size(); at += 2)
            if (jobOptions[at].compare(name, Qt::CaseInsensitive) == 0) {
                jobOptions[at + 1] = value;
                return;
            }
        jobOptions << name << value;
    };
    set(QStringLiteral("fit-to-page"), QStringLiteral("false"));
    set(QStringLiteral("print-scaling"), QStringLiteral("none"));
    return jobOptions;
}

void askForTrueSize(QPrinter& printer) {
    QPrintEngine* engine = printer.printEngine();
    engine->setProperty(kJobOptions, trueSizeOptions(engine->property(kJobOptions).toStringList()));
}

bool scalesPages(const QStringList& jobOptions) {
    for (qsizetype at = 0; at + 1 < jobOptions.size(); at += 2) {
        const QString name = jobOptions[at].toLower();
        const QString value = jobOptions[at + 1].toLower();
        const bool yes = value == u"true" || value == u"yes" || value == u"on" || value == u"1";
        if ((name == u"fit-to-page" || name == u"fitplot") && yes) return true;
        if (name == u"print-scaling" && value != u"none" && value != u"auto") return true;
        if (name == u"number-up" && value != u"1") return true;
        if ((name == u"scaling" || name == u"natural-scaling") && value != u"100") return true;
    }
    return false;
}

bool scalesPages(const QPrinter& printer) {
    return scalesPages(printer.printEngine()->property(kJobOptions).toStringList());
}

QPageSize localPaper() {
#ifdef __GLIBC__
    // glibc tells the paper of LC_PAPER in millimetres, as a number in the
    // place of the text that nl_langinfo gives for other items.
    const auto read = [](nl_item item) {
        const char* value = nl_langinfo(item);
        unsigned int word = 0;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    if (read(_NL_PAPER_WIDTH) == 216 && read(_NL_PAPER_HEIGHT) == 279)
        return QPageSize(QPageSize::Letter);
    return QPageSize(QPageSize::A4);
#else
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
#endif
}

std::optional<sheet::Fault> writeTemplatesFile(const std::string& inputPath,
                                               const std::string& outputPath, double defaultRatio,
                                               const QPageSize& paper) {
    // Read as the window opens it: in the user's notation, so that a number
    // the file cannot settle reads as the user's numbers do.
    const sheet::ReadResult read =
        sheet::readSheetFile(inputPath, defaultRatio, numberFormatOf(QLocale::system()));
    if (!read.sheet) return read.fault;
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(1200);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(
            QPageLayout(paper, QPageLayout::Portrait,
                        QMarginsF(kPrintMarginMM, kPrintMarginMM, kPrintMarginMM, kPrintMarginMM)));
        const ScaleChoice scale = ScaleChoice::fromRatio(read.sheet->ratio);
        printTemplates(writer, *read.sheet, numberFormatOf(QLocale::system()),
                       {scale.title(), QFileInfo(QString::fromStdString(inputPath)).fileName()},
                       false);
    }
    return sheet::writeOutputFile(
        outputPath, {pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())});
}
