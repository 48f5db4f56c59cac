/*
 * Tells whether a file differs from a recorded FileStamp. A stat comparison of size, modification
 * time, device and inode comes first; only when the size still matches but the time or identity
 * differ is the whole file read, and its FNV-1a digest compared with the stored one.
 */
#include "sheet/stamp.h"

#include "sheet/save.h"

#include <array>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace sheet {

void Digest::add(std::string_view bytes) noexcept {
    for (const char byte : bytes) {
        value_ ^= static_cast<unsigned char>(byte);
        value_ *= 1099511628211ull;
    }
}

bool changedSince(const std::string& path, const FileStamp& known) {
    struct stat now {};
    // A failed stat, as for a file that is gone, counts as unchanged.
    if (::stat(path.c_str(), &now) != 0) return false;
    const std::int64_t modifiedNs =
        static_cast<std::int64_t>(now.st_mtim.tv_sec) * 1000000000 + now.st_mtim.tv_nsec;
    if (static_cast<std::uint64_t>(now.st_size) == known.size && modifiedNs == known.modifiedNs &&
        now.st_dev == known.device && now.st_ino == known.inode)
        return false;
    // A different size settles it without reading a byte.
    if (static_cast<std::uint64_t>(now.st_size) != known.size) return true;
    std::string why;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        detail::openInput(path, detail::Input::RegularFile, why), &std::fclose);
    // A file that cannot be opened counts as changed.
    if (!file) return true;
    Digest digest;
    std::array<char, 1 << 16> block{};
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file.get())) > 0;)
        digest.add({block.data(), got});
    // A read error part way also counts as changed, whatever the digest so far.
    return std::ferror(file.get()) != 0 || digest.value() != known.digest;
}

}  // namespace sheet
