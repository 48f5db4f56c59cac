// The baseline of the window's benchmarks: a top-level window with a scroll
// area and a sheet in it, as frmMeasure has, holding rows of six plain
// QLineEdits placed where the window places the boxes of its lines.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <cstddef>
#include <vector>

namespace bench {

// The columns of a line in pixels (the window lays them out in twips, 15 to
// the pixel), and the rows' spacing and height.
inline constexpr std::array<int, 6> kColumnLeft = {32, 128, 224, 376, 504, 608};
inline constexpr std::array<int, 6> kColumnWidth = {81, 81, 105, 105, 81, 249};
inline constexpr int kRowSpacing = 32;
inline constexpr int kRowHeight = 28;
// The window's size when it opens, and the top of its sheet.
inline constexpr int kWindowWidth = 880;
inline constexpr int kWindowHeight = 294;
inline constexpr int kSheetTop = 96;

class PlainSheet final : public QWidget {
public:
    // The sheet is made tall enough for `capacity` rows up front, so that
    // adding a row only creates and places its boxes.
    PlainSheet(int capacity, int height) : area_(new QScrollArea(this)), sheet_(new QWidget) {
        setWindowTitle(QStringLiteral("Plain sheet"));
        resize(kWindowWidth, height);
        area_->setFrameShape(QFrame::NoFrame);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_->setWidget(sheet_);
        area_->setGeometry(0, kSheetTop, kWindowWidth, height - kSheetTop);
        sheet_->resize(kWindowWidth, kRowSpacing * (capacity + 1));
        boxes_.reserve(static_cast<std::size_t>(capacity) * kColumnLeft.size());
    }

    int rowCount() const noexcept { return static_cast<int>(boxes_.size() / kColumnLeft.size()); }
    QLineEdit* box(int row, int column) const noexcept {
        return boxes_[static_cast<std::size_t>(row) * kColumnLeft.size() +
                      static_cast<std::size_t>(column)];
    }
    const std::vector<QLineEdit*>& boxes() const noexcept { return boxes_; }

    // Scrolls the sheet so that the last row shows, as the measure window
    // does after "Add Line", so that the next repaint draws it.
    void showLastRow() {
        if (!boxes_.empty()) area_->ensureWidgetVisible(boxes_.back(), 0, 0);
    }

    // Creates the six boxes of the next row and places them: move, resize,
    // show.
    void addRow() {
        const int top = kRowSpacing * rowCount();
        for (std::size_t column = 0; column < kColumnLeft.size(); ++column) {
            auto* box = new QLineEdit(sheet_);
            box->move(kColumnLeft[column], top);
            box->resize(kColumnWidth[column], kRowHeight);
            box->show();
            boxes_.push_back(box);
        }
    }

private:
    QScrollArea* area_;
    QWidget* sheet_;
    std::vector<QLineEdit*> boxes_;  // owned by sheet_
};

}  // namespace bench
