#include "sheet/convert.h"

#include "sheet/csv.h"
#include "sheet/rescale.h"
#include "sheet/rows.h"
#include "sheet/save.h"
#include "sheet/sheet.h"
#include "sheet/words.h"

#include "measure/measure.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>
#include <streambuf>
#include <utility>

#include <sys/stat.h>

namespace sheet {
namespace {

using detail::ReplacingFile;

constexpr std::size_t kNoBound = std::numeric_limits<std::size_t>::max();
// Output goes out in blocks of about this size.
constexpr std::size_t kFlushAt = std::size_t{1} << 20;
// The bytes of a file read once that wait in memory for its scale.
constexpr std::size_t kSpoolInMemory = std::size_t{4} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

ConvertResult failed(Fault fault) {
    ConvertResult result;
    result.status = kConvertFailed;
    result.fault = std::move(fault);
    return result;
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
    Output(ReplacingFile* file, std::string name, std::ostream& stream)
        : file_(file), name_(std::move(name)), stream_(stream) {}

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
    Fault error() const {
        if (file_ == nullptr) return {Fault::Kind::StandardOutputNotWritten, {}, 0, {}};
        return {Fault::Kind::CannotBeWritten, detail::printable(name_), 0, {file_->reason()}};
    }

private:
    ReplacingFile* file_;
    std::string name_;
    std::ostream& stream_;
};

// The bytes of a file that can be read only once (a pipe), from its start,
// kept while the scale its rows convert at, or the decimal sign they are
// written with, is not yet known: in memory up to kSpoolInMemory, and beyond
// that in an unnamed temporary file, so that a long wait costs disk rather
// than memory.
class Spool {
public:
    void append(std::string_view bytes) {
        if (error_) return;
        if (!file_ && memory_.size() + bytes.size() <= kSpoolInMemory) {
            memory_.append(bytes);
            return;
        }
        if (!file_) {
            errno = 0;
            file_.reset(std::tmpfile());
            if (!file_) {
                error_ = Fault{Fault::Kind::SpoolNotMade, {}, 0, {detail::reason(errno)}};
                return;
            }
            put(memory_);
            std::string().swap(memory_);
        }
        put(bytes);
    }

    // The bytes kept, as a file read from their start; null, with error()
    // set, when they could not be kept.
    std::FILE* reopen() {
        if (error_) return nullptr;
        if (file_) {
            if (std::fflush(file_.get()) != 0) fail();
            std::rewind(file_.get());
            return error_ ? nullptr : file_.get();
        }
        memoryFile_.reset(fmemopen(memory_.data(), memory_.size(), "rb"));
        if (!memoryFile_) fail();
        return memoryFile_.get();
    }
    const Fault& error() const noexcept { return *error_; }

private:
    void put(std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) fail();
    }
    void fail() {
        if (!error_)
            error_ =
                Fault{Fault::Kind::SpoolNotKept, {}, 0, {detail::reason(errno != 0 ? errno : EIO)}};
    }

    std::string memory_;
    File file_;
    File memoryFile_;
    std::optional<Fault> error_;
};

// Reads the rows from the start of the file without converting them: to the
// end when the ratio is known, which checks every row at it, and otherwise
// only until the ratio and the dialect are known. Gives the error found, if
// any, the ratio and the dialect.
struct Scan {
    std::optional<Fault> error;
    std::optional<double> ratio;
    Dialect dialect;
    Headings headings;  // the file's words as far as the rows read tell them
};
Scan scan(CsvReader& csv, const std::string& name, double defaultRatio, std::optional<double> known,
          bool asPeriod) {
    detail::RowReader rows(csv, name, kNoBound, defaultRatio);
    rows.setUnsettledAsPeriod(asPeriod);
    if (known) rows.setRatio(*known);
    if (!rows.readHeader()) return {rows.fault(), std::nullopt, {}, {}};
    detail::RowView row;
    for (;;) {
        if (!known && rows.ratio() && rows.dialectSettled())
            return {std::nullopt, rows.ratio(), rows.dialect(), rows.headings()};
        switch (rows.next(row)) {
            case detail::RowReader::Status::Error:
                return {rows.fault(), std::nullopt, {}, {}};
            case detail::RowReader::Status::End:
                return {std::nullopt, rows.ratio().value_or(defaultRatio), rows.dialect(),
                        rows.headings()};
            case detail::RowReader::Status::Line:
                break;
        }
    }
}

// Writes rows read at 1:from as they stand at 1:to (convertFile's toRatio):
// each row as lineAtScale converts it (ScaleChange::Convert). Only a row
// typed in a model column changes; it becomes a row typed in Millimetres.
class RescalingWriter {
public:
    RescalingWriter(double from, double to, Dialect dialect, const Headings& headings)
        : from_(from), to_(to), rows_(to, dialect, headings) {}

    void append(detail::TextBuffer& out, const detail::RowView& row) {
        const std::optional<MeasureColumn> source = row.source;
        if (from_ == to_ || !source || isFeetOrInches(*source) || *source == MeasureColumn::MM ||
            !detail::holdsLength(row, *source)) {
            rows_.append(out, row);
            return;
        }
        // The reader gives the typed model length in the plain notation.
        line_.source = source;
        line_.typed = row.text[indexOf(*source)];
        const Line prototype =
            lineAtScale(line_, from_, to_, ScaleChange::Convert, measure::NumberFormat{});
        if (prototype.source != MeasureColumn::MM) {
            rows_.append(out, row);
            return;
        }
        mm_ = prototype.typed;
        detail::RowView converted = row;
        converted.text[indexOf(MeasureColumn::MM)] = mm_;
        converted.source = MeasureColumn::MM;
        converted.sourceCell = {};
        converted.numbers = detail::RowView::Numbers{measure::readMeasure(mm_), 0, std::nullopt, 0};
        rows_.append(out, converted);
    }

private:
    double from_;
    double to_;
    detail::RowWriter rows_;
    Line line_;
    std::string mm_;
};

// convertFile, its rows written by the writer makeWriter(ratio, dialect,
// headings) gives once the ratio and the dialect are known. A template, so that the
// plain conversion pays nothing per row for the other.
template <class MakeWriter>
ConvertResult convertWith(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::ostream& out, bool asPeriod, bool keepFileText,
                          const MakeWriter& makeWriter) {
    std::string why;
    const File input(detail::openInput(inputPath, detail::Input::FileOrStream, why));
    if (!input)
        return failed({Fault::Kind::CannotBeOpened, detail::printable(inputPath), 0, {why}});
    struct stat inputKind {};
    const bool rereadable =
        ::fstat(::fileno(input.get()), &inputKind) == 0 && S_ISREG(inputKind.st_mode);

    // The ratio must be known before the first line converts, and the
    // decimal sign of the output (that of the input) before the first line
    // goes out. A file that can be read twice is read first up to the row
    // that tells both (the first row, in a file Velmora wrote); and when the
    // lines go to the stream, to its end as well, so that an error anywhere
    // keeps the stream from receiving anything.
    // Each reading goes through the one reader, and its buffer.
    CsvReader csv(input.get(), kMaxRecord);
    std::optional<double> ratio;
    Dialect dialect;
    Headings sources;
    if (rereadable) {
        const Scan found = scan(csv, inputPath, defaultRatio, std::nullopt, asPeriod);
        if (found.error) return failed(*found.error);
        ratio = found.ratio;
        dialect = found.dialect;
        sources = found.headings;
        if (!outputPath) {
            csv.restart();
            const Scan checked = scan(csv, inputPath, defaultRatio, ratio, asPeriod);
            if (checked.error) return failed(*checked.error);
        }
        csv.restart();
    }

    // A file read once keeps its bytes from the start in the spool until the
    // ratio is known; its rows up to then are read again from there.
    Spool spool;
    if (!rereadable) csv.copyBlocksTo([&spool](std::string_view bytes) { spool.append(bytes); });
    detail::RowReader rows(csv, inputPath, kNoBound, defaultRatio);
    rows.setUnsettledAsPeriod(asPeriod);
    rows.setKeepFileText(keepFileText);
    if (ratio) {
        rows.setRatio(*ratio);
        rows.setDecimalComma(dialect.decimalComma);
    }
    if (!rows.readHeader()) return failed(rows.fault());
    // The output speaks the file's language, as Save does: its own names,
    // and where it lacks a field, that language's word for it; its Source
    // cells in the words its rows use, as far as the first reading saw them.
    Headings headings = rows.headings();
    headings.sources = sources.sources;
    headings = headings.completedBy(fileHeadings(languageOf(headings)));  // English by default

    std::optional<ReplacingFile> file;
    if (outputPath) {
        file.emplace(*outputPath, ReplacingFile::Digesting::Skipped);
        file->removeOnSignals();
        if (!file->open())
            return failed({Fault::Kind::CannotBeWritten,
                           detail::printable(*outputPath),
                           0,
                           {file->reason()}});
    }
    Output output(file ? &*file : nullptr, outputPath.value_or(std::string()), out);

    // One row at a time: converted and appended to the buffer, which goes
    // out whenever it holds kFlushAt bytes.
    detail::TextBuffer buffer(kFlushAt + (std::size_t{1} << 16));
    detail::RowWriter::appendHeader(buffer, rows.dialect().separator, headings);
    std::optional<decltype(makeWriter(defaultRatio, dialect, headings))> writer;
    const auto append = [&](const detail::RowView& row) {
        writer->append(buffer, row);
        if (buffer.size() < kFlushAt) return true;
        const bool written = output.write(buffer.view());
        buffer.clear();
        return written;
    };
    std::size_t waiting = 0;  // rows read before the ratio and the dialect were known
    // Starts the conversion at the ratio now known, with the rows that waited
    // for it. Gives the error, if any.
    const auto start = [&](double known) -> std::optional<Fault> {
        csv.copyBlocksTo(nullptr);
        const Dialect knownDialect = ratio ? dialect : rows.dialect();
        if (!ratio) {
            for (std::size_t i = 0; i < Headings::kSources; ++i)
                if (headings.sources[i].empty()) headings.sources[i] = rows.headings().sources[i];
        }
        writer.emplace(makeWriter(known, knownDialect, headings));
        if (waiting == 0) return std::nullopt;
        std::FILE* const kept = spool.reopen();
        if (kept == nullptr) return spool.error();
        CsvReader keptCsv(kept, kMaxRecord);
        detail::RowReader keptRows(keptCsv, inputPath, kNoBound, defaultRatio);
        keptRows.setUnsettledAsPeriod(asPeriod);
        keptRows.setKeepFileText(keepFileText);
        keptRows.setRatio(known);
        keptRows.setDecimalComma(knownDialect.decimalComma);
        keptRows.readHeader();
        detail::RowView row;
        for (; waiting > 0; --waiting) {
            if (keptRows.next(row) != detail::RowReader::Status::Line) return keptRows.fault();
            if (!append(row)) return output.error();
        }
        return std::nullopt;
    };
    // Read once, a file's rows wait until both the ratio and the decimal sign
    // are known; read twice, the first reading found both.
    const auto knownRatio = [&]() -> std::optional<double> {
        if (!ratio && !rows.dialectSettled()) return std::nullopt;
        return rows.ratio();
    };

    std::optional<Fault> error;
    if (const std::optional<double> known = knownRatio()) error = start(*known);
    detail::RowView row;
    detail::RowReader::Status status = detail::RowReader::Status::Line;
    while (!error && (status = rows.next(row)) == detail::RowReader::Status::Line) {
        if (!writer) {
            const std::optional<double> known = knownRatio();
            if (!known) {
                ++waiting;
                continue;
            }
            if (error = start(*known); error) break;
        }
        if (!append(row)) error = output.error();
    }
    if (!error && status == detail::RowReader::Status::Error) {
        // The rows still waiting come before the faulty one: when the scale
        // was found (or there is no Scale column to give one), they are
        // checked (and converted) first.
        if (!writer && rows.ratio()) error = start(*rows.ratio());
        if (!error) error = rows.fault();
    }
    if (!error && !writer) error = start(rows.ratio().value_or(defaultRatio));
    if (error) {
        if (!file) output.write(buffer.view());  // what a stream read once gets before the error
        return failed(std::move(*error));
    }
    if (!output.write(buffer.view()) || !output.finish()) return failed(output.error());
    return {};
}

}  // namespace

ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::ostream& out, std::optional<double> toRatio, bool userDecimalComma) {
    if (toRatio) {
        return convertWith(inputPath, outputPath, defaultRatio, out, !userDecimalComma, false,
                           [to = *toRatio](double ratio, Dialect dialect, const Headings& words) {
                               return RescalingWriter(ratio, to, dialect, words);
                           });
    }
    // Each typed text as the file has it: the output is in the input's
    // dialect, which reads it alike.
    return convertWith(inputPath, outputPath, defaultRatio, out, !userDecimalComma, true,
                       [](double ratio, Dialect dialect, const Headings& words) {
                           return detail::RowWriter(ratio, dialect, words);
                       });
}

ConvertResult convertFile(const std::string& inputPath,
                          const std::optional<std::string>& outputPath, double defaultRatio,
                          std::optional<double> toRatio, bool userDecimalComma) {
    StandardOutput standardOutput;
    std::ostream out(&standardOutput);
    return convertFile(inputPath, outputPath, defaultRatio, out, toRatio, userDecimalComma);
}

std::optional<Fault> writeOutputFile(const std::string& outputPath, std::string_view bytes) {
    ReplacingFile file(outputPath, ReplacingFile::Digesting::Skipped);
    file.removeOnSignals();
    if (file.open() && file.write(bytes) && file.commit()) return std::nullopt;
    return Fault{Fault::Kind::CannotBeWritten, detail::printable(outputPath), 0, {file.reason()}};
}

}  // namespace sheet
