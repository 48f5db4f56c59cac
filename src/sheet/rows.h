// The pieces that the sheet reader, the sheet writer and the batch conversion
// share: rows of a sheet file read one at a time, rows written one at a time,
// and a file that replaces its target only once it is complete. Nothing here
// holds more than one row.
#pragma once

#include "sheet/csv.h"
#include "sheet/sheet.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet::detail {

class RowReader {
public:
    // Errors name the file as fileName; more than maxLines rows after the
    // header is an error.
    RowReader(CsvReader& csv, std::string_view fileName, std::size_t maxLines);

    // Reads the header row. False, with error() set, when there is none or it
    // names a column that does not exist or one twice.
    bool readHeader();
    bool hasScaleColumn() const noexcept { return fieldCell_[kScale] != kAbsent; }

    enum class Status { Line, End, Error };

    // Reads the next row into line: the six texts as the file holds them (the
    // strings of line are reused) and the source its Source cell names, or
    // none; convertLine does the rest. Checks the row's Scale against the
    // earlier rows'. After End or Error, gives the same again.
    Status next(Line& line);

    // The scale the rows read so far give, if any did.
    std::optional<double> scale() const noexcept { return scale_; }
    // "<file>:<line>: <what is wrong>" after Error.
    const std::string& error() const noexcept { return error_; }

private:
    static constexpr std::size_t kSource = kColumnCount, kScale = kColumnCount + 1;
    static constexpr std::size_t kFields = kColumnCount + 2;
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

    bool fail(std::size_t line, std::string_view message);

    CsvReader& csv_;
    std::string fileName_;
    std::size_t maxLines_;
    std::size_t lines_ = 0;
    std::size_t headerCells_ = 0;
    std::array<std::size_t, kFields> fieldCell_;  // the cell of each field, or kAbsent
    std::vector<std::string> cells_;
    std::optional<double> scale_;
    std::size_t scaleLine_ = 0;
    bool failed_ = false;
    std::string error_;
};

// Appends rows of a sheet file. The scale goes on every row; a blank line (no
// source, no text) is held back and written only when a line that holds
// something follows, so the lines after the last such one are never written.
class RowWriter {
public:
    explicit RowWriter(double ratio);
    static void appendHeader(std::string& out);
    // line must be as convertLine leaves it.
    void append(std::string& out, const Line& line);

private:
    std::string scale_;
    std::size_t blanksHeld_ = 0;
};

// A file written through a temporary one in the target's directory, which
// replaces the target by a rename only when commit() succeeds. Destroying it
// uncommitted removes the temporary and leaves the target as it was.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Each gives false with error() set when the system refuses.
    bool open();
    bool write(std::string_view bytes);
    bool commit();
    // "<target>: cannot be written (<reason>)".
    const std::string& error() const noexcept { return error_; }

private:
    bool fail(int code);

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// The reason the system gives for an errno value.
std::string reason(int code);

}  // namespace sheet::detail
