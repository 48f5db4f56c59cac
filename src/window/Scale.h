// The scale as the user picks it and as the window names it.
#pragma once

#include <QString>

#include <optional>

// A scale: one of measure::kScales, or a custom ratio.
struct ScaleChoice {
    std::optional<int> preset;  // index into measure::kScales; none for custom
    double ratio = 160;

    // The preset of that ratio, or a custom ratio.
    static ScaleChoice fromRatio(double ratio);
    // "HO", "N" for a preset; "1:20.3" for a custom ratio.
    QString name() const;
    // "HO 1:87.1"; "1:20.3" for a custom ratio.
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
