// The batch conversion of the command line:
//
//   velmora --convert INPUT.csv [--scale 1:R] [--to-scale 1:R2] [--output OUT.csv]
//
// reads a sheet file, converts every line from its source and writes the
// sheet file again (all eight columns, as writeSheet writes them, in the
// input's dialect: its separator and its decimal sign) to OUT or to
// standard output: at the file's scale, or with --to-scale as the sheet
// stands at another. It streams: whatever it reads, it holds one row at a
// time and buffers of a few MiB (a record longer than 1 MiB is an error),
// and the window's bound of kMaxLines lines does not apply. Its rules for
// what a file may hold are readSheet's: a length is a number or an error.
#pragma once

#include "sheet/fault.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace sheet {

// The exit status of a conversion that failed.
inline constexpr int kConvertFailed = 2;

struct ConvertResult {
    int status = 0;  // 0, or kConvertFailed
    // What went wrong, as readSheet's faults (englishMessage: "layout.csv:14:
    // ..."); none on success.
    std::optional<Fault> fault;
};

// Converts the sheet file at inputPath at the scale the file gives, or at
// 1:defaultRatio when no row gives one (defaultRatio from measure::kMinRatio
// to measure::kMaxRatio: the program passes the --scale argument, or 160).
//
// With a toRatio (in the same range: --to-scale), the lines are read at the
// scale above and written as they stand at 1:toRatio, with Scale 1:toRatio on every
// row: the same prototype lengths, the model's lengths converted at the new
// scale. A line typed in Feet, Inches or Millimetres is written as typed,
// converted at toRatio, as the window shows it after its scale changes.
//
// A line typed in a model column stood for a prototype length, which the
// line must keep at the new scale; so it is written as lineAtScale
// (rescale.h) gives it under ScaleChange::Convert: typed in Millimetres,
// with that length in millimetres to the last digit, its note kept. The
// line's feet, inches and millimetres are the same doubles at the new scale
// as at the old, and feet and inches show the same texts; the typed
// millimetres show that double's own digits ("1071.33" where Round3Dec
// showed "1071.330", "590.4000000000001" for "590.400").
// Typing the three decimals the line showed would move the inches' last
// decimal now and then (on about one in five hundred model lengths typed to
// three decimals), and typing its feet and inches would move the
// millimetres on most lines. (The window keeps the model length of such a
// line when its scale changes, and with it shows a new prototype length.)
//
// At its own scale (toRatio equal to the ratio read) a sheet stands as it
// is, and every line is written as without toRatio.
//
// With an outputPath, the result goes through detail::ReplacingFile
// (save.h): a temporary file in the output's folder, renamed over outputPath
// only once complete, so that on any error no output file is created, an
// existing one is left untouched, and the temporary is removed, also when
// SIGINT, SIGTERM or SIGHUP stops the process. (The input and the output may
// be the same file.)
//
// Without one it goes to out, or to standard output when no stream is given
// (written with stdio, so that a program that uses this needs no C++
// standard streams and does not pay for setting them up as it starts). When
// the input is a regular file it is read twice: a first pass checks the
// whole file and finds its scale, so that out gets nothing at all on an
// error. When it is not (a pipe), it is read once, and on an error found
// late out has received the lines before the faulty row, and no more.
//
// When the file has a Scale column and cannot be read twice, the rows before
// the first row that gives a scale wait until it comes (Velmora writes the
// scale on every row, so that is none): their bytes are kept, up to 4 MiB in
// memory and beyond that in an unnamed temporary file, and read again once
// the scale is known. Rows of a file separated by semicolons or tabs wait
// likewise for the first number that shows a decimal comma, or the end, to
// know the decimal sign of the output (detail::RowReader::dialect).
//
// A number the file cannot settle (in a file separated by semicolons or
// tabs that shows no decimal comma, "3.000": 3 or 3000) is read as the user
// reads numbers: with a period unless userDecimalComma, and otherwise it is
// an error that names both readings (detail::RowReader::setUnsettledAsPeriod).
//
// The output is in the file's words: its header's names, its Source cells'
// (as far as the first reading saw them; otherwise the header's name of the
// column), and a field it lacks in the language of its other names, English
// when none tells (words.h).
ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::ostream& out, std::optional<double> toRatio = std::nullopt,
                          bool userDecimalComma = false);
ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::optional<double> toRatio = std::nullopt,
                          bool userDecimalComma = false);

// Writes `bytes` to outputPath as convertFile writes its --output: through a
// temporary file that replaces outputPath only once complete (removed on
// SIGINT, SIGTERM and SIGHUP too), so that on any error no file is created
// and an existing one is left as it was. Gives none on success, or a
// CannotBeWritten fault naming outputPath.
std::optional<Fault> writeOutputFile(const std::string& outputPath, std::string_view bytes);

}  // namespace sheet
