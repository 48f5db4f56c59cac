// Comma-separated values as the sheet file holds them: reading records one at
// a time from a file or from bytes in memory. (The sheet writer, rows.h,
// quotes the fields it writes.)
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

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet {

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
    // (byte 0xE9)" or "a quoted field starts here and is never closed".
    std::size_t errorLine() const noexcept { return errorLine_; }
    const std::string& error() const noexcept { return error_; }

private:
    enum class Scan { Complete, NeedMore, Error };
    Scan scanRecord(std::vector<std::string_view>& cells, std::size_t& count);
    bool fill();  // keeps the unread bytes and reads more behind them; false at the end
    Scan fail(std::size_t line, std::string message);
    Scan tooLong();  // the record that starts at line_ passes maxRecord_

    std::FILE* file_ = nullptr;
    std::size_t maxRecord_ = kNoLimit;
    std::function<void(std::string_view)> copy_;
    std::vector<char> buffer_;
    char* pos_ = nullptr;
    char* end_ = nullptr;
    bool eof_ = false;
    bool readError_ = false;
    bool started_ = false;
    Status done_ = Status::Record;  // End or Error once reached
    std::size_t line_ = 1;
    std::size_t recordLine_ = 1;
    std::size_t errorLine_ = 0;
    std::string error_;
    std::vector<std::size_t> escaped_;  // the cells of this record to unquote
};

}  // namespace sheet
