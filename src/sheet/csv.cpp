#include "sheet/csv.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sheet {
namespace {

constexpr std::size_t kBlock = std::size_t{1} << 20;

unsigned char byteAt(const char* p) noexcept {
    return static_cast<unsigned char>(*p);
}

// Bytes that a field's scan steps over without a look: everything but the
// delimiters, line breaks and the lead bytes of UTF-8 sequences; inside
// quotes the quote stops the scan too.
constexpr std::array<bool, 256> plainBytes(bool quoted) {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0; byte < 0x80; ++byte) plain[byte] = true;
    plain['\n'] = plain['\r'] = false;
    if (quoted)
        plain['"'] = false;
    else
        plain[','] = false;
    return plain;
}
constexpr std::array<bool, 256> kPlain = plainBytes(false);
constexpr std::array<bool, 256> kQuotedPlain = plainBytes(true);

// The bytes of a word that equal c, or a false one above such a byte: the
// lowest byte marked is always a true one.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
constexpr std::uint64_t bytesEqual(std::uint64_t word, unsigned char c) noexcept {
    const std::uint64_t x = word ^ (kOnes * c);
    return (x - kOnes) & ~x & kHighs;
}

// Where the bytes that end a plain record's fields stand in a block of
// kBlockBytes bytes: the bit of each byte at the same place in the masks,
// the lowest first.
struct Stops {
    std::uint64_t commas;
    std::uint64_t breaks;    // LF
    std::uint64_t specials;  // CR, '"' and bytes >= 0x80
};

#if defined(__SSE2__)
constexpr std::size_t kBlockBytes = 64;
constexpr int kBitsPerByte = 1;

std::uint64_t bitsOf(__m128i bytes, int shift) noexcept {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << shift;
}

Stops stopsIn(const char* p) noexcept {
    Stops stops{};
    for (int i = 0; i < 4; ++i) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const int shift = 16 * i;
        stops.commas |= bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')), shift);
        stops.breaks |= bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), shift);
        const __m128i quoteOrReturn = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
        stops.specials |= bitsOf(_mm_or_si128(bytes, quoteOrReturn), shift);
    }
    return stops;
}
#else
// Eight bytes as a word; each byte's bit is its high bit.
constexpr std::size_t kBlockBytes = 8;
constexpr int kBitsPerByte = 8;
constexpr std::uint64_t kLows = ~kHighs;

// The bytes of a word that equal c, exactly: unlike bytesEqual, no carry
// runs from one byte into the next.
constexpr std::uint64_t bytesExactlyEqual(std::uint64_t word, unsigned char c) noexcept {
    const std::uint64_t x = word ^ (kOnes * c);
    return ~(((x & kLows) + kLows) | x | kLows);
}

Stops stopsIn(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return {bytesExactlyEqual(word, ','), bytesExactlyEqual(word, '\n'),
            bytesExactlyEqual(word, '\r') | bytesExactlyEqual(word, '"') | (word & kHighs)};
}
#endif

// Steps over plain bytes, eight at a time while none of them stops the scan:
// the delimiter (',' or '"' inside quotes), CR, LF or a byte >= 0x80.
template <bool quoted>
char* scan(char* p, const char* end) noexcept {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr unsigned char delimiter = quoted ? '"' : ',';
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            const std::uint64_t stops = bytesEqual(word, delimiter) | bytesEqual(word, '\n') |
                                        bytesEqual(word, '\r') | (word & kHighs);
            if (stops != 0) return p + std::countr_zero(stops) / 8;
            p += 8;
        }
    }
    const std::array<bool, 256>& plain = quoted ? kQuotedPlain : kPlain;
    while (p < end && plain[byteAt(p)]) ++p;
    return p;
}

constexpr std::array<bool, 256> quoteBytes() {
    std::array<bool, 256> quote{};
    quote[','] = quote['"'] = quote['\r'] = quote['\n'] = true;
    return quote;
}
constexpr std::array<bool, 256> kNeedsQuotes = quoteBytes();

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

std::string hexByte(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

CsvReader::CsvReader(std::string_view bytes) : buffer_(bytes.begin(), bytes.end()), eof_(true) {
    pos_ = buffer_.data();
    end_ = pos_ + buffer_.size();
}

CsvReader::CsvReader(std::FILE* file) : file_(file), buffer_(kBlock) {
    pos_ = end_ = buffer_.data();
}

bool CsvReader::fill() {
    if (eof_) return false;
    const auto unread = static_cast<std::size_t>(end_ - pos_);
    if (unread > 0 && pos_ != buffer_.data()) std::memmove(buffer_.data(), pos_, unread);
    if (unread == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a record this long
    pos_ = buffer_.data();
    const std::size_t got = std::fread(pos_ + unread, 1, buffer_.size() - unread, file_);
    end_ = pos_ + unread + got;
    if (got == 0) {
        eof_ = true;
        readError_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

CsvReader::Scan CsvReader::fail(std::size_t line, std::string message) {
    errorLine_ = line;
    error_ = std::move(message);
    return Scan::Error;
}

// Reads the record that starts at pos_ when it is a plain one, as nearly all
// are: unquoted ASCII fields without CR, ending at LF or CRLF within the bytes
// read. A block of bytes at a time, each comma among them closing a field.
// Gives false for any other record, which scanRecord reads from its start.
bool CsvReader::scanPlainRecord(std::vector<std::string_view>& cells, std::size_t& count) noexcept {
    if constexpr (kBitsPerByte == 8 && std::endian::native != std::endian::little) return false;
    char* p = pos_;
    const char* field = p;
    std::size_t fields = 0;
    const auto close = [&](const char* end) {
        if (fields == cells.size()) return false;  // more cells than ever: scanRecord grows them
        cells[fields++] = {field, static_cast<std::size_t>(end - field)};
        field = end + 1;
        return true;
    };
    while (static_cast<std::size_t>(end_ - p) >= kBlockBytes) {
        const Stops stops = stopsIn(p);
        const std::uint64_t lineEndBit = stops.breaks & (0 - stops.breaks);
        // The bytes before the record's LF, if it is in this block.
        const std::uint64_t record = lineEndBit != 0 ? lineEndBit - 1 : ~std::uint64_t{0};
        // None but a CR right before the LF.
        const std::uint64_t specials = stops.specials & record;
        char* const lineEnd = p + std::countr_zero(lineEndBit) / kBitsPerByte;
        if (specials != 0 && (specials != lineEndBit >> kBitsPerByte || lineEnd[-1] != '\r'))
            return false;
        for (std::uint64_t commas = stops.commas & record; commas != 0; commas &= commas - 1) {
            if (!close(p + std::countr_zero(commas) / kBitsPerByte)) return false;
        }
        if (lineEndBit != 0) {
            if (!close(specials != 0 ? lineEnd - 1 : lineEnd)) return false;
            count = fields;
            pos_ = lineEnd + 1;
            recordLine_ = line_;
            ++line_;
            return true;
        }
        p += kBlockBytes;
    }
    return false;
}

// Finds the record that starts at pos_, its fields and its line breaks, and
// checks its UTF-8, without changing a byte: NeedMore when it runs past the
// bytes read so far, to be scanned again from its start once more are in.
CsvReader::Scan CsvReader::scanRecord(std::vector<std::string_view>& cells, std::size_t& count) {
    char* p = pos_;
    std::size_t line = line_;
    count = 0;
    escaped_.clear();

    // Steps over one UTF-8 sequence at p.
    const auto utf8 = [&]() -> Scan {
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
        const std::string advice = "; save the file as UTF-8";
        if (length == 0) return fail(line, "not UTF-8 (byte " + hexByte(lead) + ")" + advice);
        const auto available = static_cast<std::size_t>(end_ - p);
        if (available < length && !eof_) return Scan::NeedMore;
        for (std::size_t i = 1; i < length; ++i) {
            if (i >= available)
                return fail(line, "not UTF-8 (byte " + hexByte(lead) + " at the end)" + advice);
            const unsigned char byte = byteAt(p + i);
            if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
                return fail(line, "not UTF-8 (byte " + hexByte(lead) + " followed by " +
                                      hexByte(byte) + ")" + advice);
            }
        }
        p += length;
        return Scan::Complete;
    };

    for (;;) {  // one field a turn
        if (count == cells.size()) cells.emplace_back();
        char* const start = p;
        char* closing = nullptr;  // the closing quote of a quoted field
        bool escaped = false;
        if (p < end_ && *p == '"') {
            const std::size_t startLine = line;
            ++p;
            while (closing == nullptr) {
                p = scan<true>(p, end_);
                if (p == end_) {
                    if (!eof_) return Scan::NeedMore;
                    return fail(startLine, "a quoted field starts here and is never closed");
                }
                if (*p == '"') {
                    if (p + 1 == end_ && !eof_) return Scan::NeedMore;
                    if (p + 1 < end_ && p[1] == '"') {
                        escaped = true;
                        p += 2;
                    } else {
                        closing = p++;
                    }
                } else if (*p == '\n' || *p == '\r') {
                    if (*p == '\r' && p + 1 == end_ && !eof_) return Scan::NeedMore;
                    p += *p == '\r' && p + 1 < end_ && p[1] == '\n' ? 2 : 1;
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
            p = scan<false>(p, end_);
            if (p == end_) {
                if (!eof_) return Scan::NeedMore;
                endOfRecord = true;
                break;
            }
            if (*p == ',') break;
            if (*p == '\n' || *p == '\r') {
                if (*p == '\r' && p + 1 == end_ && !eof_) return Scan::NeedMore;
                endOfRecord = true;
                break;
            }
            if (const Scan step = utf8(); step != Scan::Complete) return step;
        }
        if (closing == nullptr) {
            cells[count] = {start, static_cast<std::size_t>(p - start)};
        } else if (!escaped && p == rest) {
            cells[count] = {start + 1, static_cast<std::size_t>(closing - start - 1)};
        } else {
            cells[count] = {start, static_cast<std::size_t>(p - start)};
            escaped_.push_back(count);
        }
        ++count;
        if (!endOfRecord) {
            ++p;  // the comma
            continue;
        }
        if (p < end_) {
            p += *p == '\r' && p + 1 < end_ && p[1] == '\n' ? 2 : 1;
            ++line;
        }
        break;
    }

    // The record is whole: unquote in place, and step over it.
    for (const std::size_t cell : escaped_) {
        char* const begin = pos_ + (cells[cell].data() - pos_);
        cells[cell] = unquote(begin, begin + cells[cell].size());
    }
    pos_ = p;
    recordLine_ = line_;
    line_ = line;
    return Scan::Complete;
}

CsvReader::Status CsvReader::next(std::vector<std::string_view>& cells, std::size_t& count) {
    count = 0;
    if (done_ != Status::Record) return done_;
    if (!started_) {
        started_ = true;
        while (end_ - pos_ < 3 && fill()) continue;
        if (end_ - pos_ >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
    }
    if (pos_ == end_ && !fill() && pos_ == end_) {
        if (!readError_) return done_ = Status::End;
        fail(line_, "cannot be read");
        return done_ = Status::Error;
    }
    if (scanPlainRecord(cells, count)) return Status::Record;
    for (;;) {
        switch (scanRecord(cells, count)) {
            case Scan::Complete:
                return Status::Record;
            case Scan::Error:
                count = 0;
                return done_ = Status::Error;
            case Scan::NeedMore:
                if (!fill() && readError_) {
                    fail(line_, "cannot be read");
                    return done_ = Status::Error;
                }
                break;  // scanned again, with more bytes or knowing they are all in
        }
    }
}

void appendCsvField(std::string& out, std::string_view field) {
    bool quote = false;
    for (const char c : field) quote = quote || kNeedsQuotes[static_cast<unsigned char>(c)];
    if (!quote) {
        out.append(field);
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace sheet
