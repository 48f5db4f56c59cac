// Loaded with LD_PRELOAD into the program under test: makes fsync, or close,
// of a save's temporary file (a name starting ".velmora-") fail with EIO, as
// a disk or a network file system may at the last moment. Which one is
// VELMORA_FAIL's value: "fsync" or "close". The file is still closed.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isTemporary(int descriptor) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    return length > 0 && std::strstr(target.data(), "/.velmora-") != nullptr;
}

bool failing(const char* call) {
    const char* chosen = std::getenv("VELMORA_FAIL");
    return chosen != nullptr && std::strcmp(chosen, call) == 0;
}

}  // namespace

extern "C" int fsync(int descriptor) {
    using Call = int (*)(int);
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "fsync"));
    if (failing("fsync") && isTemporary(descriptor)) {
        errno = EIO;
        return -1;
    }
    return real(descriptor);
}

extern "C" int close(int descriptor) {
    using Call = int (*)(int);
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "close"));
    const bool fail = failing("close") && isTemporary(descriptor);
    const int closed = real(descriptor);
    if (fail && closed == 0) {
        errno = EIO;
        return -1;
    }
    return closed;
}
