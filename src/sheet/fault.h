// What is wrong with a sheet file, as a value: which fault, where, and the
// texts that vary from one message to the next. The reader, the writer and
// the batch conversion report every error as a Fault, so that a caller that
// speaks the user's language can word it itself; englishMessage is the one
// place the English words are made.
#pragma once

#include "sheet/words.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

struct Fault {
    // Each kind's args, in order, as the English message shows them: quoted
    // texts come with their quotes and escapes (detail::quoted), numbers as
    // decimal digits. The message the kind gives follows "<file>:<line>: "
    // unless it says otherwise.
    enum class Kind {
        // none: "the file is empty; its first row must name the columns
        // (Feet, Inches, Millimetres, Model millimetres, Model inches,
        // Information, Source, Scale)"
        EmptyFile,
        // {quoted name}: "unknown column 'Meters'; expected Feet, ..., Scale"
        UnknownColumn,
        // {column number}: "column 2 has no name; expected Feet, ..., Scale"
        UnnamedColumn,
        // {quoted name as Velmora writes it, first column number, second
        // column number}: "column 'Feet' appears twice (columns 1 and 3)"
        ColumnTwice,
        // {the number that the first cell holds, cut after 60 characters}:
        // "the first row must name the columns (such as Millimetres); this
        // one starts with the number 1000"
        HeaderOfNumbers,
        // {byte, as 0xE9}: "not UTF-8 (byte 0xE9); save the file as UTF-8"
        NotUtf8,
        // {byte}: "not UTF-8 (byte 0xC3 at the end); save the file as UTF-8"
        NotUtf8AtEnd,
        // {byte, the byte after it}: "not UTF-8 (byte 0xED followed by
        // 0xA0); save the file as UTF-8"
        NotUtf8Before,
        // none: "a quoted field starts here and is never closed"
        UnclosedQuote,
        // {mebibytes}: "a record of more than 1 MiB starts here; is this a
        // sheet file?"
        RecordTooLong,
        // none: "cannot be read" (the system failed to read the file)
        CannotBeRead,
        // {cells in the row, columns the header names}: "3 cells, but the
        // header names 2 columns"
        TooManyCells,
        // {the most lines}: "more than 32767 lines; a sheet holds at most
        // 32767"
        TooManyLines,
        // {mebibytes}: "the lines up to here hold more than 16 MiB of text;
        // is this a sheet file?"
        SheetTooLarge,
        // {quoted cell}: "'Source' is 'Meters'; expected one of Feet, Inches,
        // Millimetres, Model millimetres, Model inches"
        UnknownSource,
        // {column name}: "'Source' is 'Millimetres', but Millimetres is empty"
        SourceEmpty,
        // {column name, Feet or Inches}: "'Source' is 'Inches', but Feet and
        // Inches are empty"
        FeetAndInchesEmpty,
        // {column name, quoted cell}: "Millimetres is '25,4', not a number"
        NotANumber,
        // {column name, quoted cell}: "Feet is '1e309', too large to convert"
        TooLarge,
        // {column name, quoted cell, the number read with a decimal point,
        // the number read with a point between thousands}: "Millimetres is
        // '1.250', either 1.25 or 1250; no number in the file has a decimal
        // comma to tell which"
        AmbiguousNumber,
        // {quoted cell}: "'Scale' is '1:0.5'; expected 1:R with R a number
        // from 1 to 100000, such as 1:160"
        BadScale,
        // {this row's scale, the earlier scale, the earlier scale's line}:
        // "'Scale' is 1:87.1 here but 1:160 on line 2; a sheet has one scale"
        TwoScales,
        // {reason (see systemReason)}, after "<file>: " (no line): "cannot
        // be opened (No such file or directory)"
        CannotBeOpened,
        // {reason}, after "<file>: " (no line): "cannot be written (No space
        // left on device)", "cannot be written (not a regular file (a
        // FIFO))"
        CannotBeWritten,
        // none, and no file before it: "standard output: cannot be written"
        StandardOutputNotWritten,
        // {reason}, no file before it: "a temporary file for the rows before
        // the first scale cannot be made (No space left on device)"
        SpoolNotMade,
        // {reason}, no file before it: "the rows before the first scale
        // cannot be kept (Input/output error)"
        SpoolNotKept,
        // {what the name is instead: "folder", "FIFO", "device", "socket" or
        // "other"}, after "<file>: " (no line): "not a regular file (a
        // FIFO)"; a file is written only in place of a regular one.
        NotARegularFile,
        // {the errno value, in decimal}, after "<file>: " (no line): the
        // system's words for it, "No space left on device" for ENOSPC (28).
        SystemError,
    };

    Kind kind = Kind::EmptyFile;
    // The file's name as messages write it (detail::printable); empty for
    // the kinds that name none, and for a fault of the CSV reader, which
    // knows no name.
    std::string file;
    // The physical line (1-based) where the fault is or starts; 0 for the
    // kinds that name none.
    std::size_t line = 0;
    std::vector<std::string> args;
    // The field the fault is about, for the kinds whose first arg names one
    // (ColumnTwice, SourceEmpty, FeetAndInchesEmpty, NotANumber, TooLarge,
    // AmbiguousNumber): that arg is its English name, for englishMessage;
    // a caller that speaks another language names the field by this.
    std::optional<Field> field = std::nullopt;

    bool operator==(const Fault&) const = default;
};

// A reason as the kinds that give one (CannotBeOpened, CannotBeWritten,
// SpoolNotMade, SpoolNotKept) hold it: the errno value in decimal ("28" for
// ENOSPC; 0 counts as EIO), or, for a name that is not a regular file, what
// it is, as NotARegularFile's arg ("FIFO"), or "planted link" for a link
// that a save does not follow (save.h). A code rather than words, so that the
// window can word the common ones in the user's language.
std::string systemReason(int code);

// The reason in English: the system's words for an errno value ("No space
// left on device"), "not a regular file (a FIFO)" for what a name is.
std::string englishReason(std::string_view reason);

// The reason as a fault of its own about `file`: SystemError for an errno
// value, NotARegularFile otherwise.
Fault reasonFault(std::string reason, std::string file);

// What is wrong, in English, without the place: "Millimetres is '25,4', not
// a number". A missing arg counts as an empty text.
std::string englishWhat(const Fault& fault);

// The whole message: "<file>:<line>: " (or "<file>: " for a fault without a
// line, or nothing for the kinds that name no file), then englishWhat.
std::string englishMessage(const Fault& fault);

}  // namespace sheet
