#include "sheet/csv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sheet {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 18;

unsigned char byteAt(const char* p) noexcept {
    return static_cast<unsigned char>(*p);
}

// Bytes that a field's scan steps over without a look: everything but the
// delimiter, the line breaks and every byte from 0x80 up (each one part of a
// UTF-8 sequence, which is checked whole); inside quotes the quote is the
// delimiter, outside it the separator.
constexpr std::array<bool, 256> plainBytes(char delimiter) {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0; byte < 0x80; ++byte) plain[byte] = true;
    plain['\n'] = plain['\r'] = false;
    plain[static_cast<unsigned char>(delimiter)] = false;
    return plain;
}
constexpr std::array<bool, 256> kCommaPlain = plainBytes(',');
constexpr std::array<bool, 256> kSemicolonPlain = plainBytes(';');
constexpr std::array<bool, 256> kTabPlain = plainBytes('\t');
constexpr std::array<bool, 256> kQuotedPlain = plainBytes('"');

// Steps over the bytes that cannot end a field or need a look: the
// delimiter, CR, LF and any byte from 0x80 up stop it. Four bytes a turn
// while four remain, so that the end is checked once per four bytes in the
// loop that every byte of a file passes through.
char* scan(const std::array<bool, 256>& plain, char* p, const char* end) noexcept {
    while (end - p >= 4) {
        if (!plain[byteAt(p)]) return p;
        if (!plain[byteAt(p + 1)]) return p + 1;
        if (!plain[byteAt(p + 2)]) return p + 2;
        if (!plain[byteAt(p + 3)]) return p + 3;
        p += 4;
    }
    while (p < end && plain[byteAt(p)]) ++p;
    return p;
}

// The fields that are plain bytes ended by the separator, from p on, put in
// cells[taken, room), and a last such field ended by the record's line break
// (LF, CRLF or a lone CR, its following byte read) with them: where the
// first other field starts (or the next record, after the line break), how
// many cells hold fields then, and whether the record ended. A separate
// function, so that its loop keeps all it works with in registers.
struct PlainFields {
    char* next;
    std::size_t taken;
    bool ended;
};
[[gnu::noinline]] PlainFields takePlainFields(char* p, const char* end, char separator,
                                              const std::array<bool, 256>& plain,
                                              std::string_view* cells, std::size_t taken,
                                              std::size_t room) noexcept {
#if defined(__SSE2__)
    // Sixteen bytes at a time while sixteen remain: one mask of the bytes
    // that stop a field (the separator, CR, LF, and from 0x80 up, whose high
    // bit the mask takes as it stands) gives every field that ends in them.
    const __m128i separators = _mm_set1_epi8(separator);
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i quotes = _mm_set1_epi8('"');
    while (taken < room && end - p >= 16 && *p != '"') {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, separators), _mm_cmpeq_epi8(bytes, lineFeeds)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, returns), bytes))));
        if (stops == 0) break;  // a field this long is left to the loop below
        const auto quoted = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quotes)));
        unsigned start = 0;  // where the field being read starts in the sixteen
        for (; stops != 0; stops &= stops - 1) {
            const auto at = static_cast<unsigned>(__builtin_ctz(stops));
            char* const stop = p + at;
            if (*stop == separator) {
                cells[taken++] = {p + start, at - start};
                start = at + 1;
                if (taken == room || (quoted >> start & 1) != 0) return {p + start, taken, false};
                continue;
            }
            std::size_t lineBreak = 0;
            if (*stop == '\n') lineBreak = 1;
            if (*stop == '\r' && stop + 1 < end) lineBreak = stop[1] == '\n' ? 2 : 1;
            if (lineBreak == 0) return {p + start, taken, false};
            cells[taken++] = {p + start, at - start};
            return {stop + lineBreak, taken, true};
        }
        p += start;
    }
#endif
    while (taken < room && p < end && *p != '"') {
        char* const stop = scan(plain, p, end);
        if (stop == end) break;
        if (*stop == separator) {
            cells[taken++] = {p, static_cast<std::size_t>(stop - p)};
            p = stop + 1;
            continue;
        }
        std::size_t lineBreak = 0;
        if (*stop == '\n') lineBreak = 1;
        if (*stop == '\r' && stop + 1 < end) lineBreak = stop[1] == '\n' ? 2 : 1;
        if (lineBreak == 0) break;
        cells[taken++] = {p, static_cast<std::size_t>(stop - p)};
        return {stop + lineBreak, taken, true};
    }
    return {p, taken, false};
}

// A quoted field as it stands, from its opening quote to the comma or line
// end after it, made its value in place: the quotes dropped, doubled ones
// made single, and what follows the closing quote kept.
std::string_view unquote(char* begin, const char* end) noexcept {
    char* out = begin;
    const char* in = begin + 1;
    while (in < end) {
        if (*in == '"') {
            if (in + 1 < end && in[1] == '"') {
                *out++ = '"';
                in += 2;
                continue;
            }
            ++in;
            break;
        }
        *out++ = *in++;
    }
    while (in < end) *out++ = *in++;
    return {begin, static_cast<std::size_t>(out - begin)};
}

// The same, copied out rather than made in place.
std::string unquoted(std::string_view field) {
    std::string value;
    std::size_t in = 1;
    while (in < field.size()) {
        if (field[in] == '"') {
            if (in + 1 < field.size() && field[in + 1] == '"') {
                value += '"';
                in += 2;
                continue;
            }
            ++in;
            break;
        }
        value += field[in++];
    }
    value.append(field.substr(std::min(in, field.size())));
    return value;
}

std::string hexByte(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

CsvReader::CsvReader(std::string_view bytes)
    : plain_(&kCommaPlain), buffer_(bytes.begin(), bytes.end()), eof_(true) {
    pos_ = buffer_.data();
    end_ = pos_ + buffer_.size();
}

CsvReader::CsvReader(std::FILE* file, std::size_t maxRecord)
    : file_(file), maxRecord_(maxRecord), plain_(&kCommaPlain), buffer_(kBlock) {
    pos_ = end_ = buffer_.data();
}

void CsvReader::restart() {
    std::rewind(file_);
    pos_ = end_ = buffer_.data();
    eof_ = false;
    readError_ = false;
    started_ = false;
    took_ = false;
    done_ = Status::Record;
    line_ = 1;
    recordLine_ = 1;
    errorLine_ = 0;
    error_.clear();
    fault_ = {};
    escaped_.clear();
    setSeparator(',');
}

void CsvReader::setSeparator(char separator) noexcept {
    separator_ = separator == ';' || separator == '\t' ? separator : ',';
    plain_ = separator_ == ';' ? &kSemicolonPlain : separator_ == '\t' ? &kTabPlain : &kCommaPlain;
}

void CsvReader::start() {
    if (started_) return;
    started_ = true;
    while (end_ - pos_ < 3 && fill()) continue;
    if (end_ - pos_ >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
}

bool CsvReader::peekFirst(char separator, const std::function<void(std::string_view)>& cell) {
    if (took_ || done_ != Status::Record) return false;
    start();
    const char kept = separator_;
    setSeparator(separator);
    std::vector<std::string_view> views;
    std::size_t count = 0;
    Scan found = Scan::Error;
    for (;;) {
        if (pos_ == end_ && !fill() && pos_ == end_) break;  // no record, or unreadable
        found = scanRecord(views, count, false);
        if (found != Scan::NeedMore) break;
        if (static_cast<std::size_t>(end_ - pos_) > maxRecord_ || (!fill() && readError_)) {
            found = Scan::Error;
            break;
        }
    }
    setSeparator(kept);
    // Whatever went wrong is found again, and told, when the record is read.
    errorLine_ = 0;
    error_.clear();
    fault_ = {};
    if (found != Scan::Complete) return false;
    // escaped_ lists the cells to unquote in their order, so one walk along
    // it finds them all.
    auto nextEscaped = escaped_.begin();
    std::string value;
    for (std::size_t index = 0; index < count; ++index) {
        if (nextEscaped != escaped_.end() && *nextEscaped == index) {
            ++nextEscaped;
            value = unquoted(views[index]);
            cell(value);
        } else {
            cell(views[index]);
        }
    }
    return true;
}

bool CsvReader::fill() {
    if (eof_) return false;
    const auto unread = static_cast<std::size_t>(end_ - pos_);
    if (unread > 0 && pos_ != buffer_.data()) std::memmove(buffer_.data(), pos_, unread);
    if (unread == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a record this long
    pos_ = buffer_.data();
    const std::size_t got = std::fread(pos_ + unread, 1, buffer_.size() - unread, file_);
    end_ = pos_ + unread + got;
    if (got > 0 && copy_) copy_({pos_ + unread, got});
    if (got == 0) {
        eof_ = true;
        readError_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

CsvReader::Scan CsvReader::tooLong() {
    return fail(line_, Fault::Kind::RecordTooLong, {std::to_string(maxRecord_ >> 20)});
}

CsvReader::Scan CsvReader::fail(std::size_t line, Fault::Kind kind, std::vector<std::string> args) {
    errorLine_ = line;
    fault_ = {kind, {}, line, std::move(args)};
    error_ = englishWhat(fault_);
    return Scan::Error;
}

std::pair<CsvReader::Scan, std::size_t> CsvReader::utf8Sequence(const char* p, const char* end,
                                                                bool eof, std::size_t line) {
    const unsigned char lead = byteAt(p);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    }
    if (length == 0) return {fail(line, Fault::Kind::NotUtf8, {hexByte(lead)}), 0};
    const auto available = static_cast<std::size_t>(end - p);
    if (available < length && !eof) return {Scan::NeedMore, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= available) return {fail(line, Fault::Kind::NotUtf8AtEnd, {hexByte(lead)}), 0};
        const unsigned char byte = byteAt(p + i);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF))
            return {fail(line, Fault::Kind::NotUtf8Before, {hexByte(lead), hexByte(byte)}), 0};
    }
    return {Scan::Complete, length};
}

// Finds the record that starts at pos_, its fields and its line breaks, and
// checks its UTF-8, without changing a byte: NeedMore when it runs past the
// bytes read so far, to be scanned again from its start once more are in.
CsvReader::Scan CsvReader::scanRecord(std::vector<std::string_view>& cells, std::size_t& count,
                                      bool take) {
    // The loop below works on locals: a cell stored through `cells` could
    // alias the members as far as the compiler knows, and would make it load
    // them again for every field.
    char* p = pos_;
    const char* const end = end_;
    const bool eof = eof_;
    const char separator = separator_;
    const std::array<bool, 256>& plain = *plain_;
    std::size_t line = line_;
    std::string_view* cell = cells.data();
    std::size_t room = cells.size();
    std::size_t taken = 0;  // cells found so far
    count = 0;
    escaped_.clear();

    // Steps over one UTF-8 sequence at p.
    const auto utf8 = [&]() -> Scan {
        const auto [scanned, length] = utf8Sequence(p, end, eof, line);
        p += length;
        return scanned;
    };

    for (;;) {  // one field a turn
        if (taken == room) {
            cells.emplace_back();
            cell = cells.data();
            room = cells.size();
        }
        // Most fields are plain bytes up to the separator: those are taken
        // first, with nothing else to track.
        const PlainFields plainFields =
            takePlainFields(p, end, separator, plain, cell, taken, room);
        p = plainFields.next;
        taken = plainFields.taken;
        if (plainFields.ended) {
            ++line;
            break;
        }
        if (taken == room) continue;
        char* const start = p;
        char* closing = nullptr;  // the closing quote of a quoted field
        bool escaped = false;
        if (p < end && *p == '"') {
            const std::size_t startLine = line;
            ++p;
            while (closing == nullptr) {
                p = scan(kQuotedPlain, p, end);
                if (p == end) {
                    if (!eof) return Scan::NeedMore;
                    return fail(startLine, Fault::Kind::UnclosedQuote);
                }
                if (*p == '"') {
                    if (p + 1 == end && !eof) return Scan::NeedMore;
                    if (p + 1 < end && p[1] == '"') {
                        escaped = true;
                        p += 2;
                    } else {
                        closing = p++;
                    }
                } else if (*p == '\n' || *p == '\r') {
                    if (*p == '\r' && p + 1 == end && !eof) return Scan::NeedMore;
                    p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
                    ++line;
                } else if (const Scan step = utf8(); step != Scan::Complete) {
                    return step;
                }
            }
        }
        // An unquoted field, or what follows a closing quote.
        const char* const rest = p;
        bool endOfRecord = false;
        for (;;) {
            p = scan(plain, p, end);
            if (p == end) {
                if (!eof) return Scan::NeedMore;
                endOfRecord = true;
                break;
            }
            if (*p == separator) break;
            if (*p == '\n' || *p == '\r') {
                if (*p == '\r' && p + 1 == end && !eof) return Scan::NeedMore;
                endOfRecord = true;
                break;
            }
            if (const Scan step = utf8(); step != Scan::Complete) return step;
        }
        if (closing == nullptr) {
            cell[taken] = {start, static_cast<std::size_t>(p - start)};
        } else if (!escaped && p == rest) {
            cell[taken] = {start + 1, static_cast<std::size_t>(closing - start - 1)};
        } else {
            cell[taken] = {start, static_cast<std::size_t>(p - start)};
            escaped_.push_back(taken);
        }
        ++taken;
        if (!endOfRecord) {
            ++p;  // the separator
            continue;
        }
        if (p < end) {
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
            ++line;
        }
        break;
    }

    if (static_cast<std::size_t>(p - pos_) > maxRecord_) return tooLong();
    count = taken;
    if (!take) return Scan::Complete;

    // The record is whole: unquote in place, and step over it.
    for (const std::size_t index : escaped_) {
        char* const begin = pos_ + (cell[index].data() - pos_);
        cell[index] = unquote(begin, begin + cell[index].size());
    }
    pos_ = p;
    recordLine_ = line_;
    line_ = line;
    return Scan::Complete;
}

CsvReader::Status CsvReader::next(std::vector<std::string_view>& cells, std::size_t& count) {
    count = 0;
    if (done_ != Status::Record) return done_;
    start();
    if (pos_ == end_ && !fill() && pos_ == end_) {
        if (!readError_) return done_ = Status::End;
        fail(line_, Fault::Kind::CannotBeRead);
        return done_ = Status::Error;
    }
    // Most records are plain fields and a line break, all in the bytes read:
    // those are taken here, without the set-up of a full scan.
    const PlainFields plainRecord =
        takePlainFields(pos_, end_, separator_, *plain_, cells.data(), 0, cells.size());
    if (plainRecord.ended && static_cast<std::size_t>(plainRecord.next - pos_) <= maxRecord_) {
        count = plainRecord.taken;
        pos_ = plainRecord.next;
        recordLine_ = line_++;
        took_ = true;
        return Status::Record;
    }
    for (;;) {
        switch (scanRecord(cells, count, true)) {
            case Scan::Complete:
                took_ = true;
                return Status::Record;
            case Scan::Error:
                count = 0;
                return done_ = Status::Error;
            case Scan::NeedMore:
                if (static_cast<std::size_t>(end_ - pos_) > maxRecord_) {
                    tooLong();
                    return done_ = Status::Error;
                }
                if (!fill() && readError_) {
                    fail(line_, Fault::Kind::CannotBeRead);
                    return done_ = Status::Error;
                }
                break;  // scanned again, with more bytes or knowing they are all in
        }
    }
}

}  // namespace sheet
