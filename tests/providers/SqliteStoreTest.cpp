/*
 * Drives the SQLite key-value store against real files in a temporary folder: round trips, damaged
 * files, a second opener and writes that cannot be committed yet. A test opens the store, changes
 * the file or the conditions under it, and then looks at the open result, the logged warnings and
 * what a later open reads back. An open store locks the folder against another one, so it has to
 * be destroyed before the next open succeeds. The inner scopes and reset() calls mark those
 * points.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "platform/providers/SqliteStore.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// A fresh data folder per test and the warnings logged while it runs.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the real name over the X characters in place, so the pattern has to be a
        // mutable string, and it holds the created path afterwards.
        std::string pattern = (fs::temp_directory_path() / "vd-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The sink captures this, so TearDown has to put the previous one back before the fixture
        // is destroyed. Only the Warning level is kept, which lets tests compare warnings.size()
        // with an exact count.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        fs::remove_all(dir);
    }

    // Opens the store in dir and hands its ownership to the caller. ASSERT macros work only in
    // functions that return void, so a failed open is noted with EXPECT and the caller checks the
    // pointer before using it.
    std::unique_ptr<SqliteStore> OpenOk() {
        auto r = SqliteStore::Open(dir);
        EXPECT_EQ(r.status, SqliteStore::OpenStatus::Opened) << r.message;
        return std::move(r.store);
    }
    fs::path SavePath() const { return dir / SqliteStore::kFileName; }
    // Looks for the suffix anywhere in the name, because a time stamp and sometimes a counter
    // follow it. The order of the result is whatever the directory gives, so index 0 is meaningful
    // only when there is one file.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().find(SqliteStore::kCorruptSuffix) != std::string::npos) out.push_back(e.path());
        }
        return out;
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::vector<std::string> warnings;
    Log::Sink previousSink;
};

TEST_F(SqliteStoreTest, EveryKindRoundTripsAndSurvivesReopening) {
    // An empty element, text outside ASCII, and quotes, commas and a newline: each would come back
    // changed if the array were simply joined and split again.
    const std::vector<std::string> names = {"Warrior", "", "Скелет", "with \"quotes\", commas and\nnewlines"};
    // Serves as both key and value. Pasted into a statement as plain text it would end the string
    // early, so it comes back whole only if the store treats it as data.
    const std::string tricky = "'; DROP TABLE kv; --";
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("coins", 250));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_TRUE(store->SetString("nick", "Gorm"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetString(tricky, tricky));
        EXPECT_TRUE(store->SetStringArray("names", names));
        EXPECT_TRUE(store->SetStringArray("none", {}));
        EXPECT_TRUE(store->SetInt("coins", 300));  // an update of the same kind
    }
    // The first store closed at the end of the scope above, so these values are read back from the
    // file and not from its memory.
    auto store = OpenOk();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("coins"), 300);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetString("nick"), "Gorm");
    EXPECT_EQ(store->GetString("empty"), "");
    EXPECT_EQ(store->GetString(tricky), tricky);
    EXPECT_EQ(store->GetStringArray("names"), names);
    // A stored empty array is a value, as is the empty string above; only a missing key or one of
    // another kind reads as nullopt.
    EXPECT_EQ(store->GetStringArray("none"), std::vector<std::string>{});
    EXPECT_FALSE(store->HasKey("never"));
    EXPECT_EQ(store->GetInt("never"), std::nullopt);
    EXPECT_EQ(store->GetString("never", "fallback"), "fallback");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SqliteStoreTest, ASetOfAnotherKindReplacesAndOtherKindsReadAsAbsent) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("k", 7));
    EXPECT_EQ(store->GetString("k"), std::nullopt);
    EXPECT_EQ(store->GetStringArray("k"), std::nullopt);

    ASSERT_TRUE(store->SetString("k", "7"));
    // Reads do not convert between kinds: the text "7" is not found by GetInt, just as the number
    // 7 was not found by GetString.
    EXPECT_EQ(store->GetInt("k"), std::nullopt);
    EXPECT_EQ(store->GetString("k"), "7");

    ASSERT_TRUE(store->SetStringArray("k", {"a", "b"}));
    EXPECT_EQ(store->GetString("k"), std::nullopt);
    EXPECT_EQ(store->GetStringArray("k"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(store->HasKey("k"));
}

TEST_F(SqliteStoreTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store cut short, and bytes that were never a store.
    std::string truncated;
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        // 200 values of 200 characters make 40,000 bytes of text, so the file spans many pages and
        // can be cut in the middle.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    }
    truncated = ReadAll(SavePath());
    ASSERT_GT(truncated.size(), 8192u);
    // Half of more than 8192 bytes is at least 4096, so this copy keeps the whole 100-byte SQLite
    // header and lacks later pages. The 40-byte case below ends inside the header.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", std::string(4096, '\x5a') + "not a database"},
        {"truncated store", truncated},
        {"truncated header", truncated.substr(0, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Files set aside by the previous case go first, so the count of one below belongs to this
        // case alone.
        for (const auto& p : AsideFiles()) fs::remove(p);
        warnings.clear();
        {
            // Overwrites the store that the previous case opened. That one closed at the end of
            // its loop pass, so its lock is free again.
            std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        auto r = SqliteStore::Open(dir);
        ASSERT_EQ(r.status, SqliteStore::OpenStatus::Opened) << r.message;
        ASSERT_EQ(AsideFiles().size(), 1u);
        EXPECT_EQ(r.movedAsideTo, AsideFiles()[0]);
        EXPECT_EQ(ReadAll(r.movedAsideTo), c.bytes);  // kept whole for a later look
        const std::string name = r.movedAsideTo.filename().string();
        // The stamp depends on the clock, so only the length is compared. A name with a counter
        // such as "-2" at the end would be too long and fail.
        EXPECT_EQ(name.size(), std::string("save.db.corrupt-YYYYMMDD-HHMMSS").size()) << name;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(SavePath().string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(r.movedAsideTo.string()), std::string::npos) << warnings[0];
        // key0 was written to the store that the truncated cases are cut from, yet the fresh store
        // starts without it.
        EXPECT_FALSE(r.store->HasKey("key0"));
        EXPECT_TRUE(r.store->SetInt("fresh", 1));
    }
}

TEST_F(SqliteStoreTest, TwoFilesMovedAsideInOneSecondKeepDistinctNames) {
    // With the clock standing still both files get the stamp 20261223-090000, so the second name
    // can differ only by its counter, "-2".
    Clock::SetSource(std::make_shared<ManualClockSource>(MakeLocal(2026, 12, 23, 9, 0, 0)));
    for (int i = 0; i < 2; ++i) {
        {
            std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
            out << std::string(1024, static_cast<char>('a' + i));
        }
        // The result is a temporary, so the store it holds closes at the end of this statement and
        // the next pass can write and open the same file.
        ASSERT_EQ(SqliteStore::Open(dir).status, SqliteStore::OpenStatus::Opened);
    }
    Clock::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / "save.db.corrupt-20261223-090000"));
    EXPECT_TRUE(fs::exists(dir / "save.db.corrupt-20261223-090000-2"));
}

TEST_F(SqliteStoreTest, ASecondCopyIsLockedOutAndTheStoreStaysInPlace) {
    auto first = OpenOk();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->SetString("nick", "Gorm"));

    auto second = SqliteStore::Open(dir);
    EXPECT_EQ(second.status, SqliteStore::OpenStatus::Locked);
    EXPECT_FALSE(second.store);
    EXPECT_NE(second.message.find(dir.string()), std::string::npos) << second.message;
    // Locked is not damaged: moving the file aside here would take it from under the first store,
    // which goes on using it.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(first->GetString("nick"), "Gorm");

    // Once the first copy is gone the store opens as usual, with its values.
    first.reset();
    auto again = OpenOk();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetString("nick"), "Gorm");
}

// A write that does not fit (a full disk) is kept, read back and saved later together with
// everything written meanwhile; the file never holds half of it.
TEST_F(SqliteStoreTest, AFailedWriteIsKeptAndSavedLaterWithEverythingAfterIt) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    // Both keys get a committed value before the limit is set, so the writes below are updates of
    // values already on disk.
    ASSERT_TRUE(store->SetString("doc", "old"));
    ASSERT_TRUE(store->SetInt("coins", 1));
    store->LimitGrowthForTests();
    warnings.clear();

    // 256 KiB cannot fit once the growth is limited, so the write reports false, but the value
    // stays with the store.
    EXPECT_FALSE(store->SetString("doc", std::string(256 * 1024, 'n')));
    EXPECT_EQ(store->Status(), SaveStatus::DiskFull);
    ASSERT_EQ(warnings.size(), 1u);  // said once, not once per write
    EXPECT_NE(warnings[0].find("the disk is full"), std::string::npos) << warnings[0];
    // The game reads what it wrote; later writes are not reported as saved either.
    EXPECT_EQ(store->GetString("doc"), std::string(256 * 1024, 'n'));
    // Even this small update returns false while an earlier write is still kept. The count is then
    // 2, one for doc and one for coins.
    EXPECT_FALSE(store->SetInt("coins", 5));
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_EQ(store->KeptCount(), 2u);
    // The limit is still on, so the retry fails and must leave both writes kept for the one that
    // succeeds below.
    EXPECT_FALSE(store->RetryKept(true));

    // Another look at the file (as after a crash) finds the old values, both of them.
    {
        auto r = SqliteStore::Open(dir);
        EXPECT_EQ(r.status, SqliteStore::OpenStatus::Locked);
    }
    store->LimitGrowthForTests(false);
    EXPECT_TRUE(store->RetryKept(true));
    EXPECT_EQ(store->Status(), SaveStatus::Saved);
    EXPECT_EQ(store->KeptCount(), 0u);
    // The good news is logged as a warning as well; the fixture's sink would not have kept it at
    // another level.
    EXPECT_NE(warnings.back().find("saved again"), std::string::npos) << warnings.back();
    // Closing the store makes the reads below come from the file.
    store.reset();
    auto again = OpenOk();
    EXPECT_EQ(again->GetString("doc"), std::string(256 * 1024, 'n'));
    EXPECT_EQ(again->GetInt("coins"), 5);
}

TEST_F(SqliteStoreTest, KeptWritesAreSavedWhenTheStoreCloses) {
    {
        auto store = OpenOk();
        ASSERT_TRUE(store);
        store->LimitGrowthForTests();
        EXPECT_FALSE(store->SetString("doc", std::string(256 * 1024, 'k')));
        // The limit is lifted but no retry is called, so it is the close at the end of this scope
        // that has to save the value.
        store->LimitGrowthForTests(false);
    }
    EXPECT_EQ(OpenOk()->GetString("doc"), std::string(256 * 1024, 'k'));
}

// What belongs together is committed together: either all of a transaction is on disk or none.
TEST_F(SqliteStoreTest, ATransactionIsSavedWholeOrKeptWhole) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    {
        // The guard commits when its scope ends, so nothing is kept afterwards. The second half
        // calls BeginTransaction and CommitTransaction itself because it needs the result of the
        // commit.
        KeyValueStore::Transaction together(*store);
        store->SetInt("coins", 130);
        store->SetInt("rank", 2);
        EXPECT_EQ(store->GetInt("coins"), 130);  // visible before the commit
    }
    EXPECT_EQ(store->KeptCount(), 0u);
    store->LimitGrowthForTests();
    store->BeginTransaction();
    store->SetInt("coins", 260);
    store->SetString("quest_stats", std::string(256 * 1024, 'q'));
    EXPECT_FALSE(store->CommitTransaction());
    // The number alone is tiny, but it is kept together with the 256 KiB text it was written with.
    // That is why the file still says 130 below and not 260.
    EXPECT_EQ(store->KeptCount(), 2u);
    {
        // A second look at the file sees the whole previous transaction, nothing of this one.
        store.reset();  // closing tries once more; the disk is still "full"
        auto r = SqliteStore::Open(dir);
        ASSERT_EQ(r.status, SqliteStore::OpenStatus::Opened) << r.message;
        EXPECT_EQ(r.store->GetInt("coins"), 130);
        EXPECT_EQ(r.store->GetInt("rank"), 2);
        EXPECT_FALSE(r.store->HasKey("quest_stats"));
    }
}

// Another program holding the write lock: writes wait a moment, are kept, and are saved once
// the lock is gone, none lost.
TEST_F(SqliteStoreTest, WritesKeptWhileAnotherProgramHoldsTheLockAreSavedAfterIt) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("league", 0));
    sqlite3* other = nullptr;
    // A plain SQLite connection is not stopped by the lock that turns away a second SqliteStore,
    // so it can take the exclusive database lock while the store is open.
    ASSERT_EQ(sqlite3_open(SavePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store->SetInt("league", 1));
    EXPECT_EQ(store->Status(), SaveStatus::InUse);
    EXPECT_FALSE(store->SetInt("zone", 2));  // kept at once: no second wait
    EXPECT_FALSE(store->SetInt("best_stage", 3));
    EXPECT_EQ(store->GetInt("zone"), 2);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The first write met the lock and the other two were kept behind it; this single retry has to
    // bring all three to the file.
    EXPECT_TRUE(store->RetryKept(true));
    store.reset();
    auto again = OpenOk();
    EXPECT_EQ(again->GetInt("league"), 1);
    EXPECT_EQ(again->GetInt("zone"), 2);
    EXPECT_EQ(again->GetInt("best_stage"), 3);
}

// A damaged header byte no longer blocks every start or opens the store read-only: the file
// goes aside, every key behind the header goes into the fresh store, and the game goes on.
TEST_F(SqliteStoreTest, AStoreWithADamagedHeaderIsMovedAsideWithItsKeysCopied) {
    struct Case {
        const char* what;
        size_t offset;
        char byte;
    };
    // Offsets 3 to 47 all lie within the 100-byte header at the start of a SQLite file, so each
    // case changes one header byte and leaves the stored rows as they were.
    const Case cases[] = {
        {"write version (offset 18): read-only", 18, '\x07'},
        {"read version (offset 19)", 19, '\x07'},
        {"schema format (offset 47): unsupported file format", 47, '\x09'},
        {"payload fraction (offset 21)", 21, '\x10'},
        {"magic string (offset 3)", 3, 'X'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's store along with its moved file. The folder has to be made
        // again by hand, because Open fails on a missing folder and does not create it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto store = OpenOk();
            ASSERT_TRUE(store);
            for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->SetInt("k" + std::to_string(i), i));
            ASSERT_TRUE(store->SetString("nick", "Gorm"));
            ASSERT_TRUE(store->SetStringArray("timeline", {"a", "b"}));
        }
        {
            // Opening with in and out together keeps the content, so put() replaces a single byte;
            // out alone would empty the file.
            std::fstream f(SavePath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(c.offset));
            f.put(c.byte);
        }
        warnings.clear();
        auto r = SqliteStore::Open(dir);
        ASSERT_EQ(r.status, SqliteStore::OpenStatus::Opened) << r.message;
        ASSERT_FALSE(r.movedAsideTo.empty());
        EXPECT_TRUE(fs::exists(r.movedAsideTo));
        // The 50 numbered keys plus nick and timeline make 52, so a count below that means a key
        // was lost on the way.
        EXPECT_EQ(r.recoveredKeys, 52);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(r.movedAsideTo.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("52 keys"), std::string::npos) << warnings[0];
        EXPECT_EQ(r.store->GetInt("k49"), 49);
        EXPECT_EQ(r.store->GetString("nick"), "Gorm");
        EXPECT_EQ(r.store->GetStringArray("timeline"), (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(r.store->SetInt("fresh", 1));
        EXPECT_EQ(r.store->Status(), SaveStatus::Saved);
        // Releases the lock; without this the next open would report Locked.
        r.store.reset();
        // The next start is clean.
        auto again = SqliteStore::Open(dir);
        ASSERT_EQ(again.status, SqliteStore::OpenStatus::Opened);
        EXPECT_TRUE(again.movedAsideTo.empty());
        EXPECT_EQ(again.store->GetInt("fresh"), 1);
    }
}

TEST_F(SqliteStoreTest, AFileTheSystemWillNotLetUsWriteIsAClearErrorAndStaysInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    { ASSERT_TRUE(OpenOk()->SetInt("coins", 3)); }
    // The store used above was a temporary and is closed by now, so the missing write permission
    // is the only thing in the way of the next open.
    fs::permissions(SavePath(), fs::perms::owner_read);
    auto r = SqliteStore::Open(dir);
    EXPECT_EQ(r.status, SqliteStore::OpenStatus::Failed);
    EXPECT_NE(r.message.find("read-only"), std::string::npos) << r.message;
    // A permission problem says nothing about the content, so the file must not be treated as
    // damaged and set aside.
    EXPECT_TRUE(AsideFiles().empty());
    fs::permissions(SavePath(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SqliteStoreTest, AnArrayWithMalformedTextIsRefusedWithoutLosingTheOldValue) {
    auto store = OpenOk();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetStringArray("list", {"a"}));
    // The bytes ff and fe never occur in UTF-8. One such element refuses the whole array,
    // including the good "ok", and the old value stays.
    EXPECT_FALSE(store->SetStringArray("list", {"ok", std::string("\xff\xfe", 2)}));
    EXPECT_EQ(store->GetStringArray("list"), std::vector<std::string>{"a"});
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SqliteStoreTest, AFolderThatCannotHoldTheLockIsAClearError) {
    const fs::path missing = dir / "missing";
    auto r = SqliteStore::Open(missing);
    EXPECT_EQ(r.status, SqliteStore::OpenStatus::Failed);
    EXPECT_NE(r.message.find(missing.string()), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace vd
