// The program's main window: a menu bar over the measure area (frmMeasure,
// which keeps its own layout and handlers) and a status bar under it that
// reads the focused line as a ruler shows it.
//
// The scale in force belongs to this window: it is read from the settings
// once, at construction, and written back whenever the user picks another.
#pragma once

#include "window/frmMeasure.h"

#include <QLocale>
#include <QMainWindow>

#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QSettings;

// A scale as the user picks it: one of measure::kScales, or a custom ratio.
struct ScaleChoice {
    std::optional<int> preset;  // index into measure::kScales; none for custom
    double ratio = 160;

    static ScaleChoice fromRatio(double ratio);
    // "HO", "N" for a preset; "1:20.3" for a custom ratio.
    QString name() const;
    // "HO 1:87.1"; "1:20.3" for a custom ratio.
    QString title() const;
    // What heads the model columns: "NScale" at N 1:160, the title otherwise.
    QString caption() const;
    bool operator==(const ScaleChoice&) const = default;
};

class MainWindow final : public QMainWindow {
public:
    // Reads the scale from `settings`, which must outlive the window, and
    // writes it there when the user changes it.
    explicit MainWindow(QSettings& settings, const QLocale& locale = QLocale::system(),
                        int maxLines = frmMeasure::kMaxLines);

    frmMeasure* measures() const noexcept { return measures_; }
    const ScaleChoice& scale() const noexcept { return scale_; }
    void setScale(const ScaleChoice& scale);
    // What the status bar shows.
    QString statusText() const;

    // Asks for a custom ratio, in a dialog that refuses anything outside
    // kMinRatio to kMaxRatio; returns at once, the dialog stays open.
    void askCustomScale();

    QAction* addLineAction;
    QAction* clearAllAction;
    QAction* quitAction;
    QAction* customScaleAction;
    QAction* shortcutsAction;
    QAction* aboutAction;

private:
    void createMenus();
    void updateStatus();
    void syncAddLine();
    void showShortcuts();
    void showAbout();

    QSettings& settings_;
    QLocale locale_;
    frmMeasure* measures_;
    QLabel* status_;
    QActionGroup* scaleGroup_;
    ScaleChoice scale_;
};
