/*
 * Turns a sheet::Fault into text in the user's language. faultWhat picks a sentence for the
 * fault's kind and fills its markers from the fault's args: argText handles quoted file text,
 * reasonText handles a system reason, and a named field takes the sheet's own word. faultText puts
 * the library's English place before that sentence, and saveFaultText wraps it in the sentence a
 * failed save shows. Every sentence is marked with QT_TRANSLATE_NOOP in the "Fault" context, so
 * the translation tools collect it, and words looks it up when it runs.
 */
#include "window/FaultText.h"

#include "document/SheetWords.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and yields it unchanged. The lookup in the
// "Fault" context happens here, and a text with no translation comes back as given.
QString words(const char* text) {
    return QCoreApplication::translate("Fault", text);
}

// An arg in the user's language: a quoted text in the language's marks,
// anything else (a number, the system's reason) as it stands.
QString argText(const std::string& text) {
    // The library quotes a file's text in apostrophes; the user's language
    // has its own marks ("„3/4“" in German), as the typing hints use.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return QCoreApplication::translate("Fault", "'%1'", "a file's text, quoted")
            .arg(QString::fromStdString(text.substr(1, text.size() - 2)));
    // A text shorter than two characters, or one not wrapped in apostrophes at both ends, stays as
    // it is. "3/4" and a lone "'" pass through unchanged. "'3/4'" loses its apostrophes above and
    // takes the language's marks, and "''" gives those marks around an empty text.
    return QString::fromStdString(text);
}

// The system errors a save or an open meets most, in the user's words; the
// English is the system's own, so that the command line says what it always
// said.
const char* errnoWords(int code) {
    // Returns the untranslated English for each listed code, which reasonText then translates
    // through words. Any other code gives nullptr, so the caller falls back to the library's
    // English.
    switch (code) {
        case ENOSPC:
            return QT_TRANSLATE_NOOP("Fault", "No space left on device");
        case EACCES:
            return QT_TRANSLATE_NOOP("Fault", "Permission denied");
        case EPERM:
            return QT_TRANSLATE_NOOP("Fault", "Operation not permitted");
        case EROFS:
            return QT_TRANSLATE_NOOP("Fault", "Read-only file system");
        case ENOENT:
            return QT_TRANSLATE_NOOP("Fault", "No such file or directory");
        case EISDIR:
            return QT_TRANSLATE_NOOP("Fault", "Is a directory");
        case ENOTDIR:
            return QT_TRANSLATE_NOOP("Fault", "Not a directory");
        case EDQUOT:
            return QT_TRANSLATE_NOOP("Fault", "Disk quota exceeded");
        case EFBIG:
            return QT_TRANSLATE_NOOP("Fault", "File too large");
        case EIO:
            return QT_TRANSLATE_NOOP("Fault", "Input/output error");
        case ENAMETOOLONG:
            return QT_TRANSLATE_NOOP("Fault", "File name too long");
        case ELOOP:
            return QT_TRANSLATE_NOOP("Fault", "Too many levels of symbolic links");
        case EEXIST:
            return QT_TRANSLATE_NOOP("Fault", "File exists");
        case EXDEV:
            return QT_TRANSLATE_NOOP("Fault", "Invalid cross-device link");
        default:
            return nullptr;
    }
}

// A reason (sheet::systemReason) in the user's language: the common system
// errors and what a name is instead of a file in our words, any other error
// in the system's.
QString reasonText(const std::string& reason) {
    // A reason is either a whole decimal number, read as an errno code, or one of the words below,
    // which name what stands at the path instead of a regular file.
    int code = 0;
    const auto [end, error] = std::from_chars(reason.data(), reason.data() + reason.size(), code);
    // The whole text must be the number. "12abc" parses 12 but leaves end short of the text's end,
    // so it goes on to the words below; matching none, it ends at the last sentence. An empty
    // reason fails the parse and ends there the same way.
    if (error == std::errc() && end == reason.data() + reason.size()) {
        if (const char* known = errnoWords(code)) return words(known);
        // A code outside errnoWords' list keeps the library's English words.
        return QString::fromStdString(sheet::englishReason(reason));
    }
    if (reason == "folder")
        return words(QT_TRANSLATE_NOOP("Fault", "not a regular file (a folder)"));
    if (reason == "FIFO") return words(QT_TRANSLATE_NOOP("Fault", "not a regular file (a FIFO)"));
    if (reason == "device")
        return words(QT_TRANSLATE_NOOP("Fault", "not a regular file (a device)"));
    if (reason == "socket")
        return words(QT_TRANSLATE_NOOP("Fault", "not a regular file (a socket)"));
    if (reason == "planted link")
        return words(QT_TRANSLATE_NOOP(
            "Fault", "a link that another user made in a shared folder; it is not followed"));
    // Any other word, the empty reason included, takes this most general sentence.
    return words(QT_TRANSLATE_NOOP("Fault", "not a regular file (not a file)"));
}

}  // namespace

QString faultWhat(const sheet::Fault& fault) {
    // arg(i) gives the fault's i-th arg ready for a sentence. An index past the end of args gives
    // an empty text, so a marker with no arg shows blank rather than failing.
    const auto arg = [&fault](std::size_t index) {
        // The field's name in the user's words, where the English one stands.
        if (index == 0 && fault.field) {
            // With a field set, arg 0 is the field's name as a file writes it, in place of
            // fault.args[0]. Only ColumnTwice puts that name in the language's quote marks.
            const QString name = sheetWord(*fault.field, sheet::WordUse::File);
            if (fault.kind == sheet::Fault::Kind::ColumnTwice)
                return QCoreApplication::translate("Fault", "'%1'", "a file's text, quoted")
                    .arg(name);
            return name;
        }
        return index < fault.args.size() ? argText(fault.args[index]) : QString();
    };
    // Every kind that shows a reason takes it from the first arg. With no args the reason is
    // empty, and reasonText gives its general "not a regular file" sentence.
    const auto reason = [&fault] {
        return reasonText(fault.args.empty() ? std::string() : fault.args.front());
    };
    using Kind = sheet::Fault::Kind;
    // QString::arg fills the lowest markers in order. A sentence that repeats a marker, as
    // TooManyLines and SourceEmpty repeat "%1", shows the same arg in both places.
    switch (fault.kind) {
        case Kind::EmptyFile:
            return words(QT_TRANSLATE_NOOP(
                "Fault",
                "the file is empty; its first row must name the columns (Feet, Inches, "
                "Millimetres, Model millimetres, Model inches, Information, Source, Scale)"));
        case Kind::UnknownColumn:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "unknown column %1; expected Feet, Inches, Millimetres, "
                                           "Model millimetres, "
                                           "Model inches, Information, Source, Scale"))
                .arg(arg(0));
        case Kind::UnnamedColumn:
            return words(QT_TRANSLATE_NOOP(
                             "Fault",
                             "column %1 has no name; expected Feet, Inches, Millimetres, Model "
                             "millimetres, Model inches, Information, Source, Scale"))
                .arg(arg(0));
        case Kind::ColumnTwice:
            return words(QT_TRANSLATE_NOOP("Fault", "column %1 appears twice (columns %2 and %3)"))
                .arg(arg(0), arg(1), arg(2));
        case Kind::HeaderOfNumbers:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "the first row must name the columns (such as "
                                           "Millimetres); this one starts "
                                           "with the number %1"))
                .arg(arg(0));
        case Kind::NotUtf8:
            return words(QT_TRANSLATE_NOOP("Fault", "not UTF-8 (byte %1); save the file as UTF-8"))
                .arg(arg(0));
        case Kind::NotUtf8AtEnd:
            return words(QT_TRANSLATE_NOOP(
                             "Fault", "not UTF-8 (byte %1 at the end); save the file as UTF-8"))
                .arg(arg(0));
        case Kind::NotUtf8Before:
            return words(QT_TRANSLATE_NOOP(
                             "Fault", "not UTF-8 (byte %1 followed by %2); save the file as UTF-8"))
                .arg(arg(0), arg(1));
        case Kind::UnclosedQuote:
            return words(
                QT_TRANSLATE_NOOP("Fault", "a quoted field starts here and is never closed"));
        case Kind::RecordTooLong:
            return words(QT_TRANSLATE_NOOP(
                             "Fault",
                             "a record of more than %1 MiB starts here; is this a sheet file?"))
                .arg(arg(0));
        case Kind::SheetTooLarge:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "the lines up to here hold more than %1 MiB of text; "
                                           "is this a sheet file?"))
                .arg(arg(0));
        case Kind::CannotBeRead:
            return words(QT_TRANSLATE_NOOP("Fault", "cannot be read"));
        case Kind::TooManyCells:
            return words(QT_TRANSLATE_NOOP("Fault", "%1 cells, but the header names %2 columns"))
                .arg(arg(0), arg(1));
        case Kind::TooManyLines:
            return words(QT_TRANSLATE_NOOP("Fault", "more than %1 lines; a sheet holds at most %1"))
                .arg(arg(0));
        case Kind::UnknownSource:
            return words(QT_TRANSLATE_NOOP(
                             "Fault",
                             "'Source' is %1; expected one of Feet, Inches, Millimetres, Model "
                             "millimetres, Model inches"))
                .arg(arg(0));
        case Kind::SourceEmpty:
            return words(QT_TRANSLATE_NOOP("Fault", "'Source' is '%1', but %1 is empty"))
                .arg(arg(0));
        case Kind::FeetAndInchesEmpty:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "'Source' is '%1', but Feet and Inches are empty"))
                .arg(arg(0));
        case Kind::NotANumber:
            return words(QT_TRANSLATE_NOOP("Fault", "%1 is %2, not a number")).arg(arg(0), arg(1));
        case Kind::TooLarge:
            return words(QT_TRANSLATE_NOOP("Fault", "%1 is %2, too large to convert"))
                .arg(arg(0), arg(1));
        case Kind::AmbiguousNumber:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "%1 is %2, either %3 or %4; no number in the file has "
                                           "a decimal comma to tell which"))
                .arg(arg(0), arg(1), arg(2), arg(3));
        case Kind::BadScale:
            return words(
                       QT_TRANSLATE_NOOP(
                           "Fault",
                           "'Scale' is %1; expected 1:R with R a number from 1 to 100000, such as "
                           "1:160"))
                .arg(arg(0));
        case Kind::TwoScales:
            return words(
                       QT_TRANSLATE_NOOP(
                           "Fault", "'Scale' is %1 here but %2 on line %3; a sheet has one scale"))
                .arg(arg(0), arg(1), arg(2));
        case Kind::CannotBeOpened:
            return words(QT_TRANSLATE_NOOP("Fault", "cannot be opened (%1)")).arg(reason());
        case Kind::CannotBeWritten:
            return words(QT_TRANSLATE_NOOP("Fault", "cannot be written (%1)")).arg(reason());
        case Kind::StandardOutputNotWritten:
            return words(QT_TRANSLATE_NOOP("Fault", "standard output: cannot be written"));
        case Kind::SpoolNotMade:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "a temporary file for the rows before the first scale "
                                           "cannot be made (%1)"))
                .arg(reason());
        case Kind::SpoolNotKept:
            return words(QT_TRANSLATE_NOOP("Fault",
                                           "the rows before the first scale cannot be kept (%1)"))
                .arg(reason());
        case Kind::NotARegularFile:
        case Kind::SystemError:
            // These two kinds show the reason alone, with no sentence around it.
            return reason();
    }
    // Reached only for a kind the switch does not name; such a fault keeps the library's English
    // sentence.
    return QString::fromStdString(sheet::englishWhat(fault));
}

// Assumes englishMessage ends with englishWhat, so cutting the latter's length off the end leaves
// the place. For "layout.csv:14: Feet is '3/4', not a number", whose what is "Feet is '3/4', not a
// number", the first 15 bytes, "layout.csv:14: ", stay, and the translated what follows them.
QString faultText(const sheet::Fault& fault) {
    const QString wrong = faultWhat(fault);
    const std::string english = sheet::englishMessage(fault);
    const std::string englishWrong = sheet::englishWhat(fault);
    // The place ("layout.csv:14: ") as the library writes it, before the words.
    return QString::fromStdString(english.substr(0, english.size() - englishWrong.size())) + wrong;
}

QString saveFaultText(const QString& fileName, const sheet::Fault& fault) {
    using Kind = sheet::Fault::Kind;
    if (fault.line > 0 && (fault.kind == Kind::NotANumber || fault.kind == Kind::TooLarge))
        return QCoreApplication::translate("Document", "%1 could not be saved: line %2: %3.")
            .arg(fileName, QString::number(fault.line), faultWhat(fault));
    return QCoreApplication::translate("Document", "%1 could not be saved: %2.")
        .arg(fileName, faultWhat(fault));
}
