// A league run on a full disk: the store stays valid, the run says the progress is not saved
// (its summary and its exit status), and nothing of a payout is saved by halves. The disk is a
// small tmpfs when the test may mount one (root), else a failing-write layer loaded into the
// simulator.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/providers/SqliteStore.h"
#include "support/ShellCommand.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

constexpr long long kFreeBytes = 40 * 1024;  // what is left on the "disk" for the run

struct ShellRun {
    int status = -1;
    std::string out;
};

ShellRun Shell(const std::string& command) {
    ShellRun r;
    const ShellResult shell = RunShell(command + " 2>/dev/null");
    r.out = shell.output;
    r.status = shell.status;
    return r;
}


struct Saved {
    int coins = 0, rank = 0, progress = 0;
};

Saved Read(const fs::path& dir) {
    auto opened = SqliteStore::Open(dir);
    EXPECT_EQ(opened.status, SqliteStore::OpenStatus::Opened) << opened.message;
    if (!opened.store) return {};
    EXPECT_TRUE(opened.movedAsideTo.empty()) << "the store stayed valid";
    return {opened.store->GetInt("coins", 0), opened.store->GetInt("rank", 0), opened.store->GetInt("rank_progress", 0)};
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vd-full-disk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override {
        if (mounted) Shell("umount " + ShellQuote(data.string()));
        fs::remove_all(root);
    }

    std::string League(const std::string& prefix) const {
        return prefix + ShellQuote(VD_SIM_BINARY) + " --mode league --league 0 --zone 0 --ads fill --seed 11 --json --data-dir " +
               ShellQuote(data.string());
    }

    // Makes `data` a disk with kFreeBytes left: a small tmpfs holding the store so far, or (when
    // mounting is not allowed) a prefix that loads the failing-write layer.
    std::string FillDisk() {
        if (geteuid() == 0) {
            const fs::path keep = root / "keep";
            fs::create_directories(keep);
            for (const auto& e : fs::directory_iterator(data)) fs::copy(e.path(), keep / e.path().filename());
            if (Shell("mount -t tmpfs -o size=1m tmpfs " + ShellQuote(data.string())).status == 0) {
                mounted = true;
                for (const auto& e : fs::directory_iterator(keep)) fs::copy(e.path(), data / e.path().filename());
                // Fill what is left but kFreeBytes.
                const auto space = fs::space(data);
                const long long filler = static_cast<long long>(space.available) - kFreeBytes;
                if (filler > 0) {
                    std::ofstream f(data / "filler", std::ios::binary);
                    const std::string block(4096, 'f');
                    for (long long left = filler; left > 0 && f; left -= 4096) {
                        f.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, 4096)));
                    }
                }
                return "";
            }
        }
        return "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 LD_PRELOAD=" + ShellQuote(VD_FAILING_WRITES) +
               " VD_FAIL_WRITES_AFTER=" + std::to_string(kFreeBytes) + " ";
    }

    fs::path root, data;
    bool mounted = false;
};

TEST_F(FullDisk, ALeagueRunSaysItsProgressIsNotSavedAndSavesNoHalfPayout) {
    // A first run with room to spare: a save with some progress in it.
    const ShellRun first = Shell(League(""));
    ASSERT_EQ(first.status, 0) << first.out;
    const Saved before = Read(data);

    const std::string prefix = FillDisk();
    const ShellRun full = Shell(League(prefix));
    EXPECT_EQ(full.status, 4) << full.out;
    const auto summary = nlohmann::json::parse(full.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << full.out;
    EXPECT_EQ(summary.value("save", ""), "disk_full") << full.out;
    const int coinsPaid = summary.value("coins_paid", 0);
    const int pointsPaid = summary.value("rank_points_paid", 0);
    ASSERT_GT(coinsPaid + pointsPaid, 0) << "the run paid something out";

    // The store is valid, and the payout is either all there or not there at all.
    const Saved after = Read(data);
    const bool coinsMoved = after.coins != before.coins;
    const bool rankMoved = after.rank != before.rank || after.progress != before.progress;
    if (coinsPaid > 0 && pointsPaid > 0) {
        EXPECT_EQ(coinsMoved, rankMoved);
    }
    EXPECT_TRUE(!coinsMoved || after.coins == before.coins + coinsPaid);

    // With room again the next start is clean and saves.
    if (mounted) fs::remove(data / "filler");
    const ShellRun again = Shell(League(""));
    EXPECT_EQ(again.status, 0) << again.out;
}

// A store that cannot take a single write is found by the test write at start: the game plays,
// says so from the start, and reports the run as not saved.
TEST_F(FullDisk, TheWriteTestAtStartFindsAStoreThatTakesNoWrite) {
    ASSERT_EQ(Shell(League("")).status, 0);  // an existing save
    const std::string noRoom = "ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0 LD_PRELOAD=" +
                               ShellQuote(VD_FAILING_WRITES) + " VD_FAIL_WRITES_AFTER=0 ";
    const ShellRun run = Shell(League(noRoom));
    EXPECT_EQ(run.status, 4) << run.out;
    const auto summary = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << run.out;
    EXPECT_EQ(summary.value("save", ""), "disk_full");
    EXPECT_EQ(Shell(League("")).status, 0);  // and with room again all is well
}

}  // namespace
}  // namespace vd
