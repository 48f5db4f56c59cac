/*
 * Builds the Scale menu once and keeps all its checkable items in one exclusive action group, so
 * checking a preset, a kept scale or Custom… unchecks the rest. Preset items are made in
 * measure::kScales order and remembered by index. setKept rebuilds the kept items before the
 * separator keptEnd_, and check() maps a ScaleChoice back onto one item. Triggered items only emit
 * signals; the main window acts on them.
 */
#include "window/ScaleMenu.h"

#include "measure/measure.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <iterator>

ScaleMenu::ScaleMenu(QMenu* menu, QObject* parent)
    : QObject(parent), menu_(menu), group_(new QActionGroup(this)) {
    group_->setExclusive(true);
    // The scales modellers use most; the rest wait under More Scales, and
    // every one says its track and where it is used as a tooltip. The menu's
    // words are translated as the main window's, whose menu it is.
    menu->setToolTipsVisible(true);
    moreScalesMenu = new QMenu(QCoreApplication::translate("MainWindow", "More Scales"), menu);
    moreScalesMenu->setToolTipsVisible(true);
    for (std::size_t i = 0; i < std::size(measure::kScales); ++i) {
        const ScaleChoice choice{static_cast<int>(i), measure::kScales[i].ratio, {}};
        // The first measure::kMenuScales presets go in the menu itself and the rest in the
        // submenu. presetActions_ keeps all of them in table order, so check() can index it by the
        // preset.
        QMenu* holder = static_cast<int>(i) < measure::kMenuScales ? menu : moreScalesMenu;
        QAction* action = holder->addAction(choice.title());
        action->setToolTip(presetTip(static_cast<int>(i)));
        action->setCheckable(true);
        group_->addAction(action);
        presetActions_.push_back(action);
        connect(action, &QAction::triggered, this, [this, choice] { emit scaleChosen(choice); });
    }
    menu->addMenu(moreScalesMenu);
    // The user's own scales stand here, before the separator (setKept).
    keptEnd_ = menu->addSeparator();
    customScaleAction = menu->addAction(QCoreApplication::translate("MainWindow", "Custom…"));
    customScaleAction->setCheckable(true);
    group_->addAction(customScaleAction);
    connect(customScaleAction, &QAction::triggered, this, &ScaleMenu::customAsked);
    manageScalesAction =
        menu->addAction(QCoreApplication::translate("MainWindow", "Manage Scales…"));
    connect(manageScalesAction, &QAction::triggered, this, &ScaleMenu::manageAsked);
}

void ScaleMenu::setKept(const std::vector<UserScale>& kept) {
    // Old kept items leave the group before they are deleted. The ratio list is cleared with them
    // so that it stays parallel to keptActions_.
    for (QAction* action : keptActions_) {
        group_->removeAction(action);
        delete action;
    }
    keptActions_.clear();
    keptRatios_.clear();
    manageScalesAction->setEnabled(!kept.empty());
    for (const UserScale& scale : kept) {
        auto* action = new QAction(userScaleTitle(scale), menu_);
        action->setCheckable(true);
        menu_->insertAction(keptEnd_, action);
        group_->addAction(action);
        keptActions_.push_back(action);
        keptRatios_.push_back(scale.ratio);
        const double ratio = scale.ratio;
        connect(action, &QAction::triggered, this,
                [this, ratio] { emit scaleChosen(ScaleChoice::fromRatio(ratio)); });
    }
}

void ScaleMenu::check(const ScaleChoice& scale) {
    QAction* checked = customScaleAction;
    if (scale.preset) {
        checked = presetActions_.at(static_cast<std::size_t>(*scale.preset));
    } else {
        for (std::size_t i = 0; i < keptRatios_.size(); ++i)
            if (keptRatios_[i] == scale.ratio) {
                checked = keptActions_.at(i);
                break;
            }
    }
    checked->setChecked(true);
}
