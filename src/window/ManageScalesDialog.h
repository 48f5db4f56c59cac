// Lists the scales the user keeps and lets them rename or remove them.
//
// Changes are made on a copy and count only when the user presses OK; Cancel
// (or Escape) leaves the kept scales as they were, so a scale removed by a
// slip of the Delete key comes back. F2, a double click or Rename… edits the
// selected name in place; Delete or Remove removes the selected scale.
#pragma once

#include "window/UserScales.h"

#include <QCoreApplication>
#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

class ManageScalesDialog final : public QDialog {
    Q_OBJECT

public:
    ManageScalesDialog(std::vector<UserScale> scales, QWidget* parent);

    // The kept scales as edited so far: what to keep once the dialog was
    // accepted.
    const std::vector<UserScale>& scales() const noexcept { return scales_; }

    // Gives the scale at `row` the name `typed` (cleaned), unless
    // checkScaleName refuses it; then the message says why and the old name
    // stays. True when renamed.
    bool rename(std::size_t row, const QString& typed);

private:
    void fillList();
    void removeSelected();
    void renameSelected();
    void updateButtons();

    std::vector<UserScale> scales_;
    QListWidget* list_;
    QLabel* message_;
    QPushButton* rename_;
    QPushButton* remove_;
};
