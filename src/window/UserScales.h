// The scales the user keeps under a name of their own ("My garden line 1:26"),
// remembered in the settings beside the scale chosen last.
#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QSettings;

struct UserScale {
    QString name;  // as cleanScaleName leaves it
    double ratio = 160;

    bool operator==(const UserScale&) const = default;
};

// How many scales are kept at most, and how many characters (code points,
// after cleaning) a name may have.
inline constexpr std::size_t kMaxUserScales = 100;
inline constexpr qsizetype kMaxUserScaleName = 60;

// The settings array the kept scales live in.
inline constexpr char kUserScalesKey[] = "scales/kept";

// A typed or stored name as it is kept: control characters (tabs, line
// breaks, NUL) removed, then spaces trimmed from both ends. May be empty or
// longer than kMaxUserScaleName; checkScaleName says whether it may be kept.
QString cleanScaleName(const QString& name);

// Why a cleaned name cannot be kept, or None.
enum class ScaleNameFault {
    None,
    Empty,
    TooLong,  // more than kMaxUserScaleName characters
    Preset,   // the name of one of measure::kScales, as stored or translated
    Taken,    // the name of another kept scale
    Full,     // kMaxUserScales scales are kept already
};

// Checks `name` (already cleaned) against the presets and `kept`, ignoring
// case: "ho" is HO's name too. `renaming` is the index in `kept` of the
// scale being renamed, whose own name does not count as taken and which
// does not count toward kMaxUserScales; none when a new scale would be kept.
ScaleNameFault checkScaleName(const QString& name, const std::vector<UserScale>& kept,
                              std::optional<std::size_t> renaming = std::nullopt);

// What the user reads for a refused name (context "UserScale"): a sentence
// that names `name` and says what to do. Empty for ScaleNameFault::None.
QString scaleNameRefusal(ScaleNameFault fault, const QString& name);

// "My garden line 1:26", with the default locale's decimal sign.
QString userScaleTitle(const UserScale& scale);

// The kept scales under kUserScalesKey, in the order they were kept. Reads a
// damaged or hand-edited file without complaint: an entry is skipped when its
// name is not a string, is empty or too long once cleaned, or repeats an
// earlier name (ignoring case), or when its ratio is not a number or outside
// isRatioInRange. At most kMaxUserScales come back. Does not throw.
std::vector<UserScale> loadUserScales(QSettings& settings);

// Replaces what kUserScalesKey holds with the first kMaxUserScales of
// `scales`, as they are: the caller keeps the names valid. Writes the
// settings out at once; false when they could not be written (a read-only
// settings file), so that the kept scales would be lost at the next start.
bool saveUserScales(QSettings& settings, const std::vector<UserScale>& scales);

// The name of the first kept scale whose ratio is exactly `ratio`, so that a
// sheet at a kept ratio shows its name; none when no kept scale has it.
std::optional<QString> userScaleNameFor(const std::vector<UserScale>& scales, double ratio);
