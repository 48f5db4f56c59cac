/*
 * Turns a Fault value into English text, and turns a system reason into a Fault of its own. A
 * reason is either an errno value written in decimal or a word saying what a name is instead of a
 * regular file. errnoOf tells the two apart, and englishReason and reasonFault both follow that
 * split. englishWhat joins fixed pieces with the fault's args, and englishMessage puts the file
 * and line in front of it unless the kind names no file. Every function here is a pure function of
 * its arguments.
 */
#include "sheet/fault.h"

#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace sheet {
namespace {

// The eight names in the same order as Headings' fields, shown wherever the header is at fault.
constexpr std::string_view kExpectedFields =
    "Feet, Inches, Millimetres, Model millimetres, Model inches, Information, Source, Scale";
constexpr std::string_view kExpectedSources =
    "Feet, Inches, Millimetres, Model millimetres, Model inches";
constexpr std::string_view kSaveAsUtf8 = "; save the file as UTF-8";

// The kinds whose message stands alone, without the file's name before it.
bool namesAFile(Fault::Kind kind) noexcept {
    using Kind = Fault::Kind;
    // The messages about standard output and the spool start with their own subject, so
    // englishMessage leaves out the file prefix even when fault.file is not empty.
    return kind != Kind::StandardOutputNotWritten && kind != Kind::SpoolNotMade &&
           kind != Kind::SpoolNotKept;
}

// The errno value a reason holds, or none for what a name is.
std::optional<int> errnoOf(std::string_view reason) noexcept {
    // from_chars must consume the whole reason: "28" gives 28, "28x" stops early, and "FIFO" or ""
    // fail at once, so those give none. An out-of-range value fails as well.
    int code = 0;
    const auto [end, error] = std::from_chars(reason.data(), reason.data() + reason.size(), code);
    if (error != std::errc() || end != reason.data() + reason.size()) return std::nullopt;
    return code;
}

}  // namespace

std::string systemReason(int code) {
    // A code of 0 is written as EIO's number, so a reason made here always reads back through
    // errnoOf as a real error.
    return std::to_string(code != 0 ? code : EIO);
}

std::string englishReason(std::string_view reason) {
    // Any reason that is all digits gets the standard library's generic wording for that value.
    if (const std::optional<int> code = errnoOf(reason))
        return std::generic_category().message(*code);
    if (reason == "folder") return "not a regular file (a folder)";
    if (reason == "FIFO") return "not a regular file (a FIFO)";
    if (reason == "device") return "not a regular file (a device)";
    if (reason == "socket") return "not a regular file (a socket)";
    if (reason == "planted link")
        return "a link that another user made in a shared folder; it is not followed";
    // Every other word, "other" and an empty reason included, ends here.
    return "not a regular file (not a file)";
}

Fault reasonFault(std::string reason, std::string file) {
    const Fault::Kind kind =
        errnoOf(reason) ? Fault::Kind::SystemError : Fault::Kind::NotARegularFile;
    return {kind, std::move(file), 0, {std::move(reason)}};
}

std::string englishWhat(const Fault& fault) {
    // A fault made by hand may lack an arg; it reads as empty rather than
    // reading past the end.
    const auto arg = [&fault](std::size_t index) -> std::string_view {
        return index < fault.args.size() ? std::string_view(fault.args[index]) : std::string_view();
    };
    std::string text;
    // The pieces are appended in order. A temporary string from englishReason lasts until the call
    // ends, which is long enough to be appended.
    const auto say = [&text](std::initializer_list<std::string_view> parts) {
        for (const std::string_view piece : parts) text += piece;
    };
    using Kind = Fault::Kind;
    // Every Kind has a case and there is no default, so a value outside the enum yields an empty
    // text.
    switch (fault.kind) {
        case Kind::EmptyFile:
            say({"the file is empty; its first row must name the columns (", kExpectedFields, ")"});
            break;
        case Kind::UnknownColumn:
            say({"unknown column ", arg(0), "; expected ", kExpectedFields});
            break;
        case Kind::UnnamedColumn:
            say({"column ", arg(0), " has no name; expected ", kExpectedFields});
            break;
        case Kind::ColumnTwice:
            say({"column ", arg(0), " appears twice (columns ", arg(1), " and ", arg(2), ")"});
            break;
        case Kind::HeaderOfNumbers:
            say(
                {"the first row must name the columns (such as Millimetres); this one starts "
                 "with the number ",
                 arg(0)});
            break;
        case Kind::NotUtf8:
            say({"not UTF-8 (byte ", arg(0), ")", kSaveAsUtf8});
            break;
        case Kind::NotUtf8AtEnd:
            say({"not UTF-8 (byte ", arg(0), " at the end)", kSaveAsUtf8});
            break;
        case Kind::NotUtf8Before:
            say({"not UTF-8 (byte ", arg(0), " followed by ", arg(1), ")", kSaveAsUtf8});
            break;
        case Kind::UnclosedQuote:
            say({"a quoted field starts here and is never closed"});
            break;
        case Kind::RecordTooLong:
            say({"a record of more than ", arg(0), " MiB starts here; is this a sheet file?"});
            break;
        case Kind::CannotBeRead:
            say({"cannot be read"});
            break;
        case Kind::TooManyCells:
            say({arg(0), " cells, but the header names ", arg(1), " columns"});
            break;
        case Kind::TooManyLines:
            // The first arg serves twice, as the limit that was passed and as the most a sheet
            // holds.
            say({"more than ", arg(0), " lines; a sheet holds at most ", arg(0)});
            break;
        case Kind::SheetTooLarge:
            say({"the lines up to here hold more than ", arg(0),
                 " MiB of text; is this a sheet file?"});
            break;
        case Kind::UnknownSource:
            say({"'Source' is ", arg(0), "; expected one of ", kExpectedSources});
            break;
        case Kind::SourceEmpty:
            // The one column name is both the Source cell's text and the column that was found
            // empty.
            say({"'Source' is '", arg(0), "', but ", arg(0), " is empty"});
            break;
        case Kind::FeetAndInchesEmpty:
            say({"'Source' is '", arg(0), "', but Feet and Inches are empty"});
            break;
        case Kind::NotANumber:
            say({arg(0), " is ", arg(1), ", not a number"});
            break;
        case Kind::TooLarge:
            say({arg(0), " is ", arg(1), ", too large to convert"});
            break;
        case Kind::AmbiguousNumber:
            say({arg(0), " is ", arg(1), ", either ", arg(2), " or ", arg(3),
                 "; no number in the file has a decimal comma to tell which"});
            break;
        case Kind::BadScale:
            say({"'Scale' is ", arg(0),
                 "; expected 1:R with R a number from 1 to 100000, such as 1:160"});
            break;
        case Kind::TwoScales:
            say({"'Scale' is ", arg(0), " here but ", arg(1), " on line ", arg(2),
                 "; a sheet has one scale"});
            break;
        case Kind::CannotBeOpened:
            // The reason is worded first. "2" gives the system's words, and "FIFO" gives "not a
            // regular file (a FIFO)" inside these parentheses.
            say({"cannot be opened (", englishReason(arg(0)), ")"});
            break;
        case Kind::CannotBeWritten:
            say({"cannot be written (", englishReason(arg(0)), ")"});
            break;
        case Kind::StandardOutputNotWritten:
            say({"standard output: cannot be written"});
            break;
        case Kind::SpoolNotMade:
            say({"a temporary file for the rows before the first scale cannot be made (",
                 englishReason(arg(0)), ")"});
            break;
        case Kind::SpoolNotKept:
            say({"the rows before the first scale cannot be kept (", englishReason(arg(0)), ")"});
            break;
        case Kind::NotARegularFile:
        case Kind::SystemError:
            say({englishReason(arg(0))});
            break;
    }
    return text;
}

std::string englishMessage(const Fault& fault) {
    std::string text;
    if (namesAFile(fault.kind)) {
        text = fault.file;
        // A line of 4 gives "plan.csv:4: ", while a line of 0 gives "plan.csv: " with no number.
        if (fault.line > 0) {
            text += ':';
            text += std::to_string(fault.line);
        }
        text += ": ";
    }
    text += englishWhat(fault);
    return text;
}

}  // namespace sheet
