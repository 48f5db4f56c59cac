// Comma-separated values as the sheet file holds them: reading records one at
// a time from a file or from bytes in memory. (The sheet writer, rows.h,
// quotes the fields it writes.)
//
// The cells are separated by a comma, or by the separator the reader is set
// to (';' or a tab, as spreadsheets that write a decimal comma do); quotes
// work the same with any of them. Below, "comma" means the separator.
//
// The reader follows RFC 4180 and is lenient where spreadsheets are:
//  - A record ends at LF, CRLF or a lone CR outside quotes; the last record
//    may end without one. An empty physical line is a record of one empty
//    field.
//  - A field that starts with '"' is quoted: it runs to the next '"' that is
//    not doubled, and may hold commas, doubled quotes ("" for ") and line
//    breaks, all kept byte for byte (a CRLF inside quotes stays CRLF).
//    Characters between the closing quote and the next comma or line end are
//    taken as they stand, and so is a '"' inside an unquoted field.
//  - A UTF-8 byte-order mark at the very start is skipped.
//  - Every byte must be part of well-formed UTF-8 (no overlong forms, no
//    surrogates, nothing above U+10FFFF).
//
// Line numbers are physical lines, 1-based: each LF, CRLF or lone CR, inside
// quotes or not, starts a new one.
//
// The reader holds one buffer: 1 MiB, or the longest record if that is
// longer (up to the limit a reader may set). A record's fields are views into it, so reading copies
// nothing but the fields that held doubled quotes, which are unquoted where they stand.
#pragma once

#include "sheet/fault.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet {

// The longest record a sheet file may hold, its line break included: no sheet
// has a longer one, and /dev/zero is one. The window and the batch conversion
// both read with it.
inline constexpr std::size_t kMaxRecord = std::size_t{1} << 20;

class CsvReader {
public:
    // Reads the bytes in memory (it copies them).
    explicit CsvReader(std::string_view bytes);
    // Reads an open file from its current position, in blocks of 1 MiB; the
    // file stays open and owned by the caller. A record longer than
    // maxRecord bytes (a whole number of MiB), its line break included, is
    // an error, so that the reader holds at most about twice that (or a
    // block, if more).
    explicit CsvReader(std::FILE* file, std::size_t maxRecord = kNoLimit);

    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    // The separator of the cells: ',' (the default), ';' or '\t'; any other
    // is taken as ','. Set before the first record is read.
    void setSeparator(char separator) noexcept;
    char separator() const noexcept { return separator_; }

    // Hands `cell` each cell of the first record, in order, as the separator
    // given would split it, unquoted, without reading the record: next()
    // gives it still, with the separator set then. So a caller can try each
    // separator on the header before it chooses. A view lasts until `cell`
    // returns. False (no cell given) when there is no record, it is not well
    // formed, or a record was read already. Linear in the record's length.
    bool peekFirst(char separator, const std::function<void(std::string_view)>& cell);

    // Reads a file again from its start, as a reader just made would (the
    // separator ',' again), in the buffer it has: for a regular file read
    // more than once, without a buffer made and filled for each reading.
    // Only for a reader of a file.
    void restart();

    // Hands each block read from the file from now on to `copy`, as read;
    // none stops it. The blocks, one after the other, are the file's bytes.
    void copyBlocksTo(std::function<void(std::string_view)> copy) { copy_ = std::move(copy); }

    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    enum class Status { Record, End, Error };

    // Reads the next record into cells[0 .. count): views that stay valid
    // until the next call. The vector only grows, so a caller that passes the
    // same one for every record allocates only while records grow. Gives End
    // after the last record (an input of no bytes, or only a byte-order mark,
    // has no record), and Error when the record is not well formed or the
    // file cannot be read; after End or Error it gives the same again.
    Status next(std::vector<std::string_view>& cells, std::size_t& count);

    // The line the last record given started on.
    std::size_t recordLine() const noexcept { return recordLine_; }
    // After Error: the line of the fault and what is wrong, e.g. "not UTF-8
    // (byte 0xE9)" or "a quoted field starts here and is never closed", as
    // words and as a fault (its line errorLine(), its file left empty for
    // the caller, who knows the file's name, to fill in).
    std::size_t errorLine() const noexcept { return errorLine_; }
    const std::string& error() const noexcept { return error_; }
    const Fault& fault() const noexcept { return fault_; }

private:
    enum class Scan { Complete, NeedMore, Error };
    // With take, the record is read (unquoted in place and stepped over);
    // without, it is only found, and the buffer is left as it was.
    Scan scanRecord(std::vector<std::string_view>& cells, std::size_t& count, bool take);
    // Checks the UTF-8 sequence at p (before end; eof when no byte follows
    // end): Complete and its length when it is well formed.
    std::pair<Scan, std::size_t> utf8Sequence(const char* p, const char* end, bool eof,
                                              std::size_t line);
    void start();  // steps over a byte-order mark, once
    bool fill();   // keeps the unread bytes and reads more behind them; false at the end
    Scan fail(std::size_t line, Fault::Kind kind, std::vector<std::string> args = {});
    Scan tooLong();  // the record that starts at line_ passes maxRecord_

    std::FILE* file_ = nullptr;
    std::size_t maxRecord_ = kNoLimit;
    char separator_ = ',';
    // The bytes an unquoted field's scan steps over: all but the separator,
    // the line breaks and those from 0x80 up.
    const std::array<bool, 256>* plain_;
    std::function<void(std::string_view)> copy_;
    std::vector<char> buffer_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    bool eof_ = false;
    bool readError_ = false;
    bool started_ = false;
    bool took_ = false;             // a record was read
    Status done_ = Status::Record;  // End or Error once reached
    std::size_t line_ = 1;
    std::size_t recordLine_ = 1;
    std::size_t errorLine_ = 0;
    std::string error_;
    Fault fault_;
    std::vector<std::size_t> escaped_;  // the cells of this record to unquote
};

}  // namespace sheet
