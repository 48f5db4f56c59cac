// The Scale menu: the scales modellers use most, the rest under More Scales,
// the scales the user keeps under a name, Custom… and Manage Scales…. It
// checks the scale in force and says what the user chose; what a choice does
// to the sheet is the main window's business.
#pragma once

#include "window/Scale.h"
#include "window/UserScales.h"

#include <QObject>

#include <vector>

class QAction;
class QActionGroup;
class QMenu;

class ScaleMenu final : public QObject {
    Q_OBJECT

public:
    // Fills `menu`, which must outlive this, with the scales and the items
    // after them.
    ScaleMenu(QMenu* menu, QObject* parent);

    // Puts the user's own scales in the menu, after the presets, in the order
    // of `kept`; Manage Scales… is enabled while there is one.
    void setKept(const std::vector<UserScale>& kept);
    // Checks the item of `scale`: its preset, else the first kept scale of
    // its ratio, else Custom….
    void check(const ScaleChoice& scale);

    QAction* customScaleAction;
    QMenu* moreScalesMenu;
    QAction* manageScalesAction;

signals:
    // A preset or a kept scale was chosen, the one in force too.
    void scaleChosen(const ScaleChoice& scale);
    // Custom… was chosen.
    void customAsked();
    // Manage Scales… was chosen.
    void manageAsked();

private:
    QMenu* menu_;
    QActionGroup* group_;
    std::vector<QAction*> presetActions_;
    // The kept scales' items, stood before keptEnd_, and their ratios.
    std::vector<QAction*> keptActions_;
    std::vector<double> keptRatios_;
    QAction* keptEnd_;
};
