#include "sheet/csv.h"

#include <array>
#include <cstring>
#include <utility>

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

const char* scan(const char* p, const char* end, const std::array<bool, 256>& plain) noexcept {
    while (p < end && plain[byteAt(p)]) ++p;
    return p;
}

std::string hexByte(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

}  // namespace

CsvReader::CsvReader(std::string_view bytes) noexcept
    : pos_(bytes.data()), end_(bytes.data() + bytes.size()), eof_(true) {}

CsvReader::CsvReader(std::FILE* file) : file_(file), buffer_(kBlock) {
    pos_ = end_ = buffer_.data();
}

bool CsvReader::fill() {
    if (eof_) return false;
    const auto unread = static_cast<std::size_t>(end_ - pos_);
    if (unread > 0 && pos_ != buffer_.data()) std::memmove(buffer_.data(), pos_, unread);
    const std::size_t got = std::fread(buffer_.data() + unread, 1, buffer_.size() - unread, file_);
    pos_ = buffer_.data();
    end_ = pos_ + unread + got;
    if (got == 0) {
        eof_ = true;
        readError_ = std::ferror(file_) != 0;
    }
    return got > 0;
}

bool CsvReader::ensure(std::size_t bytes) {
    while (static_cast<std::size_t>(end_ - pos_) < bytes)
        if (!fill()) return false;
    return true;
}

bool CsvReader::fail(std::size_t line, std::string message) {
    errorLine_ = line;
    error_ = std::move(message);
    return false;
}

bool CsvReader::takeUtf8(std::string& field) {
    ensure(4);
    const unsigned char lead = byteAt(pos_);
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
    const auto available = static_cast<std::size_t>(end_ - pos_);
    for (std::size_t i = 1; length != 0 && i < length; ++i) {
        const unsigned char byte = i < available ? byteAt(pos_ + i) : 0;
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return fail(line_, "not UTF-8 (byte " + hexByte(lead) + " " +
                                   (i < available ? "followed by " + hexByte(byte) : "at the end") +
                                   "); save the file as UTF-8");
        }
    }
    if (length == 0)
        return fail(line_, "not UTF-8 (byte " + hexByte(lead) + "); save the file as UTF-8");
    field.append(pos_, length);
    pos_ += length;
    return true;
}

bool CsvReader::readField(std::string& field, bool& endOfRecord) {
    if (pos_ == end_) fill();
    if (pos_ < end_ && *pos_ == '"') {
        const std::size_t startLine = line_;
        ++pos_;
        for (;;) {
            const char* stop = scan(pos_, end_, kQuotedPlain);
            field.append(pos_, stop);
            pos_ = stop;
            if (pos_ == end_) {
                if (fill()) continue;
                if (readError_) return fail(line_, "cannot be read");
                return fail(startLine, "a quoted field starts here and is never closed");
            }
            const char c = *pos_;
            if (c == '"') {
                ensure(2);
                if (end_ - pos_ >= 2 && pos_[1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            if (c == '\n' || c == '\r') {
                field += c;
                ++pos_;
                ++line_;
                if (c == '\r' && ensure(1) && *pos_ == '\n') {
                    field += '\n';
                    ++pos_;
                }
                continue;
            }
            if (!takeUtf8(field)) return false;
        }
    }
    for (;;) {
        const char* stop = scan(pos_, end_, kPlain);
        field.append(pos_, stop);
        pos_ = stop;
        if (pos_ == end_) {
            if (fill()) continue;
            if (readError_) return fail(line_, "cannot be read");
            endOfRecord = true;
            return true;
        }
        const char c = *pos_;
        if (c == ',') {
            ++pos_;
            return true;
        }
        if (c == '\n' || c == '\r') {
            ++pos_;
            ++line_;
            if (c == '\r' && ensure(1) && *pos_ == '\n') ++pos_;
            endOfRecord = true;
            return true;
        }
        if (!takeUtf8(field)) return false;
    }
}

CsvReader::Status CsvReader::next(std::vector<std::string>& cells, std::size_t& count) {
    count = 0;
    if (done_ != Status::Record) return done_;
    if (!started_) {
        started_ = true;
        if (ensure(3) && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;
    }
    if (!ensure(1)) {
        if (readError_) {
            fail(line_, "cannot be read");
            return done_ = Status::Error;
        }
        return done_ = Status::End;
    }
    recordLine_ = line_;
    for (;;) {
        if (count == cells.size()) cells.emplace_back();
        std::string& field = cells[count++];
        field.clear();
        bool endOfRecord = false;
        if (!readField(field, endOfRecord)) return done_ = Status::Error;
        if (endOfRecord) return Status::Record;
    }
}

void appendCsvField(std::string& out, std::string_view field) {
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos;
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
