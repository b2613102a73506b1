// The crash-safety test's writer and checker (scripts/crash-test.sh):
//   store_burst DIR write   saves bursts into DIR's store for ever: each burst sets "burst" to
//                           n, "mirror" to n and "doc" to a text naming n in one transaction,
//                           and after each commit prints "committed n" (so the killer knows
//                           what was committed before its kill -9);
//   store_burst DIR check N opens the store as the next start would and checks it is clean (not
//                           moved aside), that burst >= N and that the burst's keys agree.
// Exit status 0 when all holds.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/providers/SqliteStore.h"

namespace {

std::string DocOf(long n) { return "{\"burst\":" + std::to_string(n) + ",\"pad\":\"" + std::string(static_cast<size_t>(n % 997), 'x') + "\"}"; }

int Write(const std::string& dir) {
    auto opened = vd::SqliteStore::Open(dir);
    if (opened.status != vd::SqliteStore::OpenStatus::Opened) {
        std::fprintf(stderr, "store_burst: %s\n", opened.message.c_str());
        return 1;
    }
    vd::SqliteStore& store = *opened.store;
    long n = store.GetInt("burst", 0);
    for (;;) {
        ++n;
        store.BeginTransaction();
        store.SetInt("burst", static_cast<std::int32_t>(n));
        store.SetString("doc", DocOf(n));
        store.SetInt("mirror", static_cast<std::int32_t>(n));
        if (store.CommitTransaction()) {
            std::printf("committed %ld\n", n);
            std::fflush(stdout);
        }
    }
}

int Check(const std::string& dir, long committed) {
    auto opened = vd::SqliteStore::Open(dir);
    if (opened.status != vd::SqliteStore::OpenStatus::Opened) {
        std::fprintf(stderr, "store_burst: the next start failed: %s\n", opened.message.c_str());
        return 1;
    }
    if (!opened.movedAsideTo.empty()) {
        std::fprintf(stderr, "store_burst: the store was moved aside to %s\n", opened.movedAsideTo.c_str());
        return 1;
    }
    const long burst = opened.store->GetInt("burst", 0);
    const long mirror = opened.store->GetInt("mirror", 0);
    const std::string doc = opened.store->GetString("doc", "");
    if (burst < committed) {
        std::fprintf(stderr, "store_burst: burst %ld committed, %ld found: a committed value was lost\n", committed, burst);
        return 1;
    }
    if (mirror != burst || (burst > 0 && doc != DocOf(burst))) {
        std::fprintf(stderr, "store_burst: burst %ld, mirror %ld: half a transaction was saved\n", burst, mirror);
        return 1;
    }
    std::printf("clean: committed %ld, found %ld\n", committed, burst);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[2]) == "write") return Write(argv[1]);
    if (argc >= 4 && std::string(argv[2]) == "check") return Check(argv[1], std::strtol(argv[3], nullptr, 10));
    std::fprintf(stderr, "usage: store_burst DIR write | store_burst DIR check N\n");
    return 2;
}
