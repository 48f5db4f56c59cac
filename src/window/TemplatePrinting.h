// Templates at true size: the sheet on paper as strips to cut to. Each line
// with a length is a strip as long as its model length, under its number, its
// note and its lengths; a strip longer than the paper is wide goes on in
// pieces on the rows after it, each marked "1 of 2" with a join mark. The
// first page starts with a scale rule for the sheet's scale, and every page
// ends with a calibration bar of 100 mm and one of 4 inches, so that the
// user can tell that nothing scaled the printout.
//
// The lengths, the pieces and the rule's marks come from sheet/templates.h;
// this draws them, laid out in millimetres from the paper and its margins,
// never scaled to fit. The window's Print Templates… and the command line's
// --templates both print through printTemplates, so that their pages are
// the same.
#pragma once

#include "measure/measure.h"
#include "sheet/fault.h"
#include "sheet/sheet.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;

// The words of the pages that the sheet does not give.
struct TemplateWords {
    QString scale;     // "HO 1:87.1", as the window names the sheet's scale
    QString fileName;  // at each foot: "layout.csv", or "Velmora"
};

// How wide the strips and the rule may be on a page of that layout, in
// millimetres: the paper less its margins, kPrintMarginMM each at least (180
// on A4 upright).
double templateWidth(const QPageLayout& layout);

// Prints the templates of the sheet's lines, in their order, to `device`,
// in whatever page size and orientation it has; its margins are raised to
// kPrintMarginMM where they are narrower. Lengths are written with
// `shownIn`'s decimal sign. With `scaled` (the print settings shrink or
// enlarge the pages: scalesPages), every page says that its lengths are not
// true. Gives the number of pages printed: none when the device cannot be
// painted on (an output file that cannot be written).
int printTemplates(QPagedPaintDevice& device, const sheet::Sheet& sheet,
                   const measure::NumberFormat& shownIn, const TemplateWords& words, bool scaled);

// Print job options (names and values in turn, as the printing system
// takes them) that print the pages as they are: `jobOptions` with fit to
// page off and no scaling, its other options kept.
QStringList trueSizeOptions(QStringList jobOptions);
// Asks the printing system, before its print dialog, for trueSizeOptions.
void askForTrueSize(QPrinter& printer);

// Whether print job options (names and values in turn, as the printing
// system takes them) shrink or enlarge the pages: fit to page, a scaling
// other than 100 %, or more than one page per sheet.
bool scalesPages(const QStringList& jobOptions);
// The same for the options the printer will print with.
bool scalesPages(const QPrinter& printer);

// The paper the user's locale prints on (LC_PAPER): Letter where it is
// Letter, A4 otherwise.
QPageSize localPaper();

// The command line's --templates: reads the sheet file at inputPath as the
// window opens one (1:defaultRatio when the file gives no scale) and writes
// its templates on `paper`, upright, as a PDF file at outputPath, through a
// temporary file that replaces it only once complete. Gives what went wrong,
// as --convert does: the file's fault, or why outputPath cannot be written;
// then no file is created and an existing one is left as it was.
std::optional<sheet::Fault> writeTemplatesFile(const std::string& inputPath,
                                               const std::string& outputPath, double defaultRatio,
                                               const QPageSize& paper);
