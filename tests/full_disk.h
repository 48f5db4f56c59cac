// A folder on a disk of its own that the test can fill: a small tmpfs mounted
// in a mount namespace private to the test's own thread, so that nothing of
// it is seen outside the test and the kernel takes it down when the test
// ends. Needs root (CAP_SYS_ADMIN); elsewhere make() says why not, and the
// test skips what needs a real full disk.
#pragma once

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace test_support {

class SmallDisk {
public:
    // Mounts a tmpfs of `bytes` at a new folder under the temporary folder,
    // or gives none with whyNot set.
    static std::optional<SmallDisk> make(std::size_t bytes, std::string& whyNot) {
        static bool unshared = false;
        if (!unshared) {
            if (::unshare(CLONE_NEWNS) != 0) {
                whyNot = std::string("no mount namespace of its own: ") + std::strerror(errno);
                return std::nullopt;
            }
            // Mounts made from here on stay in this namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                whyNot = std::string("mounts cannot be made private: ") + std::strerror(errno);
                return std::nullopt;
            }
            unshared = true;
        }
        std::random_device seed;
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() /
            ("velmora-small-disk-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            whyNot = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
            std::filesystem::remove(folder);
            return std::nullopt;
        }
        return SmallDisk(folder);
    }

    SmallDisk(SmallDisk&& other) noexcept : folder_(std::move(other.folder_)) { other.folder_.clear(); }
    SmallDisk& operator=(SmallDisk&&) = delete;
    ~SmallDisk() {
        if (folder_.empty()) return;
        ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove(folder_, ignored);
    }

    const std::filesystem::path& folder() const noexcept { return folder_; }

    // Takes up every byte left, so that the next write to any file on the
    // disk fails with "No space left on device".
    void fill() const {
        const std::filesystem::path filler = folder_ / "filler";
        const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (descriptor < 0) return;
        const std::vector<char> block(4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2)
            while (::write(descriptor, block.data(), size) == static_cast<ssize_t>(size)) continue;
        ::close(descriptor);
    }

private:
    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

}  // namespace test_support
