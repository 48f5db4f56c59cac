#include "window/Printing.h"

#include "toolkit/units.h"
#include "window/frmMeasure.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <utility>
#include <vector>

void printSheet(QPrinter& printer, const sheet::SheetModel& model,
                const PrintedHeadings& headings) {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QFont font = painter.font();
    font.setPointSize(10);
    QFont bold = font;
    bold.setBold(true);
    QFont heading = bold;
    heading.setPointSize(14);
    painter.setFont(font);
    const int rowHeight = painter.fontMetrics().height() * 3 / 2;
    const int pad = rowHeight / 4;

    // The columns keep the window's proportions across the page.
    constexpr double kWidths[] = {1215, 1215, 1575, 1575, 1215, 3735};
    double total = 0;
    for (const double width : kWidths) total += width;
    std::vector<QRect> cells;
    double left = page.left();
    for (const double width : kWidths) {
        const double right = left + page.width() * width / total;
        cells.emplace_back(static_cast<int>(left), 0, static_cast<int>(right - left), rowHeight);
        left = right;
    }

    // The note is left-aligned, the numbers right-aligned, as in the window.
    const auto alignmentOf = [&cells](std::size_t column) {
        const Qt::Alignment horizontal =
            column + 1 == cells.size() ? Qt::AlignLeft : Qt::AlignRight;
        return static_cast<int>((horizontal | Qt::AlignVCenter).toInt());
    };
    int pageNumber = 1;
    int y = page.top();
    const auto startPage = [&] {
        painter.setFont(heading);
        painter.drawText(QRect(page.left(), y, page.width(), rowHeight * 2),
                         Qt::AlignLeft | Qt::AlignVCenter, headings.title);
        y += rowHeight * 2;
        painter.setFont(font);
        painter.drawText(QRect(page.left(), y, page.width(), rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QCoreApplication::translate("Printing", "Scale %1    Page %2")
                             .arg(headings.scale)
                             .arg(pageNumber));
        y += rowHeight * 3 / 2;
        // Headed like the window: the group captions over their columns,
        // then each column's unit.
        painter.setFont(bold);
        const auto span = [&cells, y](std::size_t first, std::size_t last) {
            return QRect(cells[first].left(), y, cells[last].right() - cells[first].left(),
                         cells[first].height());
        };
        const std::pair<QRect, QString> groups[] = {{span(0, 2), headings.groups[0]},
                                                    {span(3, 4), headings.groups[1]},
                                                    {span(5, 5), headings.groups[2]}};
        for (const auto& [area, caption] : groups) {
            painter.fillRect(area.adjusted(pad, 1, -pad, -1), QColor(224, 224, 224));
            painter.drawText(area, Qt::AlignCenter, caption);
        }
        y += rowHeight;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const QRect cell = cells[column].translated(0, y);
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), alignmentOf(column),
                             headings.units[column]);
        }
        y += rowHeight;
        painter.drawLine(page.left(), y, page.right(), y);
        painter.setFont(font);
    };
    startPage();
    for (int line = 0; line < model.lineCount(); ++line) {
        if (model.line(line).isBlank()) continue;
        if (y + rowHeight > page.bottom()) {
            printer.newPage();
            ++pageNumber;
            y = page.top();
            startPage();
        }
        const std::optional<MeasureColumn> source = model.line(line).source;
        const sheet::ShownLine& shown = model.shown(line);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const QRect cell = cells[column].translated(0, y);
            if (source && indexOf(*source) == column)
                painter.fillRect(cell.adjusted(1, 1, -1, -1),
                                 toolkit::toQColor(frmMeasure::kHighlight));
            painter.drawText(cell.adjusted(pad, 0, -pad, 0), alignmentOf(column),
                             QString::fromStdString(shown.text[column]));
        }
        y += rowHeight;
    }
}
