#include "sheet/convert.h"

#include "sheet/csv.h"
#include "sheet/rows.h"
#include "sheet/sheet.h"

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <streambuf>
#include <utility>

namespace sheet {
namespace {

using detail::ReplacingFile;

constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();
// Output goes out in blocks of about this size.
constexpr std::size_t kFlushAt = std::size_t{1} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ConvertResult failed(std::string error) {
    return {kConvertFailed, std::move(error)};
}

// Standard output as a stream buffer over stdio's stdout.
class StandardOutput final : public std::streambuf {
protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        return static_cast<std::streamsize>(
            std::fwrite(bytes, 1, static_cast<std::size_t>(count), stdout));
    }
    int_type overflow(int_type byte) override {
        if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
        return std::fputc(traits_type::to_char_type(byte), stdout) == EOF ? traits_type::eof()
                                                                          : byte;
    }
    int sync() override { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : -1; }
};

// Where the converted rows go: the replacing file, or the stream.
class Output {
public:
    Output(ReplacingFile* file, std::ostream& stream) : file_(file), stream_(stream) {}

    bool write(std::string_view bytes) {
        if (file_ != nullptr) return file_->write(bytes);
        stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return stream_.good();
    }
    bool finish() {
        if (file_ != nullptr) return file_->commit();
        stream_.flush();
        return stream_.good();
    }
    std::string error() const {
        return file_ != nullptr ? file_->error() : "standard output: cannot be written";
    }

private:
    ReplacingFile* file_;
    std::ostream& stream_;
};

// Reads the rows from the start of the file without converting them, up to
// the first row that gives a scale when untilScale is set, or to the end.
// Gives the error found, if any, and the scale.
struct Scan {
    std::string error;
    std::optional<double> scale;
};
Scan scan(std::FILE* input, const std::string& name, bool untilScale) {
    CsvReader csv(input);
    detail::RowReader rows(csv, name, kNoBound);
    if (!rows.readHeader()) return {rows.error(), std::nullopt};
    if (untilScale && !rows.hasScaleColumn()) return {};
    detail::RowView row;
    for (;;) {
        switch (rows.next(row)) {
            case detail::RowReader::Status::Error:
                return {rows.error(), std::nullopt};
            case detail::RowReader::Status::End:
                return {{}, rows.scale()};
            case detail::RowReader::Status::Line:
                if (untilScale && rows.scale()) return {{}, rows.scale()};
                break;
        }
    }
}

}  // namespace

ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::ostream& out) {
    errno = 0;
    const File input(std::fopen(inputPath.c_str(), "rb"));
    if (!input) return failed(inputPath + ": cannot be opened (" + detail::reason(errno) + ")");
    std::error_code statError;
    const bool rereadable = std::filesystem::is_regular_file(inputPath, statError);

    // The scale must be known before the first line converts. A file that
    // can be read twice is scanned for it first: to its end when writing to
    // the stream, which checks the whole file before anything goes out, and
    // otherwise only up to the first row that gives a scale (the first row,
    // in a file Velmora wrote).
    std::optional<double> ratio;
    if (rereadable) {
        const Scan found = scan(input.get(), inputPath, outputPath.has_value());
        if (!found.error.empty()) return failed(found.error);
        ratio = found.scale.value_or(defaultRatio);
        std::rewind(input.get());
    }

    CsvReader csv(input.get());
    detail::RowReader rows(csv, inputPath, kNoBound);
    if (!rows.readHeader()) return failed(rows.error());
    if (!rows.hasScaleColumn()) ratio = defaultRatio;

    std::optional<ReplacingFile> file;
    if (outputPath) {
        file.emplace(*outputPath);
        if (!file->open()) return failed(file->error());
    }
    Output output(file ? &*file : nullptr, out);

    detail::TextBuffer buffer(kFlushAt + (std::size_t{1} << 16));
    detail::RowWriter::appendHeader(buffer);
    std::optional<detail::RowWriter> writer;
    if (ratio) writer.emplace(*ratio);
    // Only a file read once with a Scale column waits here for its scale.
    std::deque<Line> waiting;
    const auto convertWaiting = [&] {
        for (const Line& held : waiting) writer->append(buffer, detail::viewOf(held));
        waiting.clear();
    };

    // One row at a time: read, converted and appended to the buffer, which
    // goes out whenever it holds kFlushAt bytes.
    detail::RowView row;
    detail::RowReader::Status status;
    while ((status = rows.next(row)) == detail::RowReader::Status::Line) {
        if (!ratio) {
            if (!rows.scale()) {
                waiting.push_back(lineOf(row.text, row.source));
                continue;
            }
            ratio = rows.scale();
            writer.emplace(*ratio);
            convertWaiting();
        }
        writer->append(buffer, row);
        if (buffer.size() >= kFlushAt) {
            if (!output.write(buffer.view())) return failed(output.error());
            buffer.clear();
        }
    }
    if (status == detail::RowReader::Status::Error) {
        if (!file) output.write(buffer.view());  // what a stream read once gets before the error
        return failed(rows.error());
    }
    if (!ratio) {
        ratio = defaultRatio;
        writer.emplace(*ratio);
        convertWaiting();
    }
    if (!output.write(buffer.view()) || !output.finish()) return failed(output.error());
    return {};
}

ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio) {
    StandardOutput standardOutput;
    std::ostream out(&standardOutput);
    return convertFile(inputPath, outputPath, defaultRatio, out);
}

}  // namespace sheet
