// The scale as the user picks it and as the window names it.
#pragma once

#include <QString>

#include <optional>

// A scale: one of measure::kScales, or a custom ratio.
struct ScaleChoice {
    std::optional<int> preset;  // index into measure::kScales; none for custom
    double ratio = 160;
    // The name the user kept a custom ratio under ("My garden line"); empty
    // for a preset and for a ratio not kept.
    QString keptName;

    // The preset of that ratio, or a custom ratio.
    static ScaleChoice fromRatio(double ratio);
    // "HO", "N" for a preset; the kept name, or "1:20.3", for a custom ratio.
    QString name() const;
    // "HO 1:87.1"; "My garden line 1:26", or "1:20.3", for a custom ratio.
    QString title() const;
    // What heads the model columns: "NScale" at N 1:160, the title otherwise.
    QString caption() const;
    bool operator==(const ScaleChoice&) const = default;
};

// "1:87.1", with the default locale's decimal sign ("1:87,1").
QString ratioText(double ratio);
// Whether a custom ratio may be chosen.
bool isRatioInRange(double ratio);
// The name of measure::kScales[index] in the user's language: "HO" ("H0"
// in German).
QString presetName(int index);
// The same name as measure::kScales holds it, whatever the language: what
// the settings remember.
QString presetKey(int index);
// Its note in the user's language: the track gauge and where it is used.
QString presetNote(int index);
// The menu's tooltip: "HO 1:87.1 — 16.5 mm track; 3.5 mm to the foot".
QString presetTip(int index);
