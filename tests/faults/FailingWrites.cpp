// A failing-write layer for the full-disk test when no small file system can be mounted:
// loaded with LD_PRELOAD, it lets the first VD_FAIL_WRITES_AFTER bytes written to the save
// store's files ("save.db", "save.db-wal", "save.db-journal") through, then fails every further
// write to them with ENOSPC, as a full disk does. Other files are written as usual.

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long long> g_written{0};

long long Budget() {
    static const long long budget = [] {
        const char* v = std::getenv("VD_FAIL_WRITES_AFTER");
        return v ? std::atoll(v) : -1;
    }();
    return budget;
}

bool IsStoreFile(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* base = std::strrchr(target, '/');
    base = base ? base + 1 : target;
    return std::strncmp(base, "save.db", 7) == 0 && std::strstr(base, ".lock") == nullptr &&
           std::strstr(base, "-shm") == nullptr;
}

// True when this write of `bytes` to `fd` must fail.
bool Refuse(int fd, size_t bytes) {
    if (Budget() < 0 || !IsStoreFile(fd)) return false;
    if (g_written.fetch_add(static_cast<long long>(bytes)) + static_cast<long long>(bytes) <= Budget()) return false;
    errno = ENOSPC;
    return true;
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    if (Refuse(fd, count)) return -1;
    return next(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (Refuse(fd, count)) return -1;
    return next(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    if (Refuse(fd, count)) return -1;
    return next(fd, buf, count, offset);
}

}  // extern "C"
