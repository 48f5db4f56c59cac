/*
 * Runs the Manage Scales dialog: a single-selection list of the kept scales, Rename and Remove
 * buttons, a message line and OK/Cancel. Every edit works on the dialog's own copy, scales_, and
 * row i of the list shows scales_[i]: fillList builds the rows from it, and rename and
 * removeSelected change the copy and that one row together. In-place editing goes through
 * NameDelegate, which fills the editor from scales_ and passes what is typed to rename.
 * updateButtons runs on each change of current row, after filling and after a removal.
 */
#include "window/ManageScalesDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The list shows "My garden line 1:26" but the editor offers the name
// alone; what is typed goes through the dialog's checks, not into the item.
class NameDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    NameDelegate(ManageScalesDialog* dialog, QObject* parent)
        : QStyledItemDelegate(parent), dialog_(dialog) {}

    // The row is checked against scales_ before indexing it; the bare name is selected so that
    // typing replaces it.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const auto row = static_cast<std::size_t>(index.row());
        if (line == nullptr || row >= dialog_->scales().size()) return;
        line->setText(dialog_->scales()[row].name);
        line->selectAll();
    }

    // The model goes unused: the item's text changes only through rename, which rewrites the title
    // or, on a refused name, leaves the old one.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            dialog_->rename(static_cast<std::size_t>(index.row()), line->text());
    }

private:
    ManageScalesDialog* dialog_;
};

}  // namespace

ManageScalesDialog::ManageScalesDialog(std::vector<UserScale> scales, QWidget* parent)
    : QDialog(parent), scales_(std::move(scales)) {
    setWindowTitle(tr("Manage Scales"));
    auto* caption = new QLabel(tr("&Kept scales:"), this);
    list_ = new QListWidget(this);
    list_->setAccessibleName(tr("Kept scales"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only on a double click or the platform's edit key; Rename… starts it through
    // editItem.
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    list_->setItemDelegate(new NameDelegate(this, list_));
    caption->setBuddy(list_);

    // Delete belongs to the list alone: in the name editor it deletes a
    // character, as everywhere.
    auto* removeKey = new QAction(list_);
    removeKey->setShortcut(QKeySequence::Delete);
    // Fires only while the list itself has focus, not in the line editor it opens.
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    list_->addAction(removeKey);
    connect(removeKey, &QAction::triggered, this, &ManageScalesDialog::removeSelected);

    rename_ = new QPushButton(tr("&Rename…"), this);
    rename_->setAccessibleName(tr("Rename"));
    // Neither button becomes the default on focus, so Enter goes to OK rather than renaming or
    // removing.
    rename_->setAutoDefault(false);
    remove_ = new QPushButton(tr("Re&move"), this);
    remove_->setAccessibleName(tr("Remove"));
    remove_->setAutoDefault(false);
    connect(rename_, &QPushButton::clicked, this, &ManageScalesDialog::renameSelected);
    connect(remove_, &QPushButton::clicked, this, &ManageScalesDialog::removeSelected);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    // Plain text because a refusal may quote the typed name.
    message_->setTextFormat(Qt::PlainText);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(rename_);
    side->addWidget(remove_);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(middle, 1);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    connect(list_, &QListWidget::currentRowChanged, this, &ManageScalesDialog::updateButtons);
    fillList();
    // With no scales there is no row 0, so the buttons stay as fillList left them: disabled.
    list_->setCurrentRow(0);
    list_->setFocus(Qt::OtherFocusReason);
}

void ManageScalesDialog::fillList() {
    list_->clear();
    for (const UserScale& scale : scales_) {
        auto* item = new QListWidgetItem(userScaleTitle(scale), list_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    updateButtons();
}

void ManageScalesDialog::updateButtons() {
    // currentRow is -1 when no row is current, as after the last scale is removed.
    const bool chosen = list_->currentRow() >= 0;
    rename_->setEnabled(chosen);
    remove_->setEnabled(chosen);
    // Only an empty list sets the message here; otherwise it keeps what rename or a removal left.
    if (scales_.empty())
        message_->setText(
            tr("No scales are kept. Type a name under \"Keep as\" when you choose "
               "a custom scale to keep it."));
}

bool ManageScalesDialog::rename(std::size_t row, const QString& typed) {
    if (row >= scales_.size()) return false;
    // The row is passed so the check knows which scale is being renamed.
    const QString name = cleanScaleName(typed);
    if (const ScaleNameFault fault = checkScaleName(name, scales_, row);
        fault != ScaleNameFault::None) {
        message_->setText(scaleNameRefusal(fault, name));
        return false;
    }
    message_->clear();
    scales_[row].name = name;
    // Rebuilds the row's title, name with ratio, from the renamed scale.
    list_->item(static_cast<int>(row))->setText(userScaleTitle(scales_[row]));
    return true;
}

void ManageScalesDialog::renameSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (item == nullptr) return;
    // Focus returns to the list first, since a click on Rename… leaves it on the button.
    list_->setFocus(Qt::OtherFocusReason);
    list_->editItem(item);
}

void ManageScalesDialog::removeSelected() {
    const int row = list_->currentRow();
    // Guards an empty list (row -1) and a row past scales_.
    if (row < 0 || static_cast<std::size_t>(row) >= scales_.size()) return;
    scales_.erase(scales_.begin() + row);
    message_->clear();
    // takeItem only detaches the item, so it is deleted here. Removing row 2 of three leaves count
    // 2, so min(2, 1) makes row 1 current; removing the only scale gives min(0, -1) = -1, no
    // current row.
    delete list_->takeItem(row);
    // The next scale takes the removed one's place, so Delete pressed again
    // goes on down the list.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
    // Focus back on the list keeps its Delete shortcut live after a click on Remove.
    list_->setFocus(Qt::OtherFocusReason);
    updateButtons();
}

#include "ManageScalesDialog.moc"
