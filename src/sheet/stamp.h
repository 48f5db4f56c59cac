// What a file held when the program last read or wrote it, so that a save can
// tell whether another program has changed it since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheet {

struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // the modification time, in ns since the epoch
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t digest = 0;  // digestOf the bytes

    bool operator==(const FileStamp&) const = default;
};

// A 64-bit digest of bytes given in any number of pieces (FNV-1a): not a
// defence against an attacker, only a way to tell another program's change
// from a mere touch.
class Digest {
public:
    void add(std::string_view bytes) noexcept;
    std::uint64_t value() const noexcept { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// Whether the file at path holds anything else than it did when `known` was
// taken: when its size, time or identity differ, its bytes are read to
// compare their digest (a file only touched is unchanged). A file that is
// gone counts as unchanged: a save overwrites nothing of another's there.
// One that cannot be read counts as changed, since nothing shows that it
// is not.
bool changedSince(const std::string& path, const FileStamp& known);

}  // namespace sheet
