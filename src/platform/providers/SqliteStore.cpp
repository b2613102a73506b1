#include "platform/providers/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kLogCategory = "store";
constexpr int kBusyTimeoutMs = 1000;  // how long a read or write waits for another program's lock
constexpr int kMaxAsideAttempts = 100;  // numbered names tried when two files go aside in one second

// What a row holds; stored as an integer in the "kind" column.
enum class ValueKind : int { Int = 0, Text = 1, TextArray = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// How an open attempt went.
enum class Verdict { Ok, Unreadable, Busy, Failed };

Verdict Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Verdict::Unreadable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Verdict::Busy;
        default:
            return Verdict::Failed;
    }
}

// A pointer SQLite binds as text even for an empty view (a null pointer would bind NULL).
const char* TextData(std::string_view v) { return v.data() ? v.data() : ""; }

std::string ErrorText(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// "20261223-090000" from the local clock.
std::string TimestampText() {
    const LocalDateTime now = Clock::LocalNow();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss hms{now - day};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

// A free name beside `file` for an unreadable copy of it.
std::optional<std::filesystem::path> AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + SqliteStore::kCorruptSuffix + TimestampText();
    for (int n = 1; n <= kMaxAsideAttempts; ++n) {
        std::filesystem::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
    }
    return std::nullopt;
}

}  // namespace

struct SqliteStore::Impl {
    std::filesystem::path path;
    int lockFd = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;

    ~Impl() {
        CloseDatabase();
        if (lockFd >= 0) close(lockFd);  // releases the lock
    }

    void CloseDatabase() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        select = upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Runs one statement that yields at most one text row; fills `out` with it.
    int Exec(const char* sql, std::string* out = nullptr) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            if (out) {
                const auto* text = sqlite3_column_text(st, 0);
                *out = text ? reinterpret_cast<const char*>(text) : "";
            }
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc;
    }

    // Opens the file, checks it is a readable store and prepares the statements.
    Verdict OpenDatabase(std::string& reason) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            reason = ErrorText(db, rc);
            CloseDatabase();
            return Classify(rc);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (sqlite3_db_readonly(db, "main") == 1) {
            reason = "the file is read-only";
            return Verdict::Failed;
        }
        std::string check;
        if ((rc = Exec("PRAGMA quick_check(1)", &check)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            return Classify(rc);
        }
        if (check != "ok") {
            reason = check;
            return Verdict::Unreadable;
        }
        std::string mode;
        if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            return Classify(rc);
        }
        if (mode != "wal") Log::Warn(kLogCategory, "write-ahead log unavailable for " + path.string() + "; using " + mode);
        // FULL: a set that returned true survives a power cut, not only a crash of the game.
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK || (rc = Exec(kCreateTable)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            return Classify(rc);
        }
        for (auto [sql, stmt] : {std::pair{kSelect, &select}, std::pair{kUpsert, &upsert}}) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
            if (rc != SQLITE_OK) {
                reason = ErrorText(db, rc);
                // Our own statements failing on a readable file: a table of another layout.
                return (rc & 0xff) == SQLITE_ERROR ? Verdict::Unreadable : Classify(rc);
            }
        }
        return Verdict::Ok;
    }

    // Finds the row of `key`; calls `read(kind, stmt)` on it. False when absent or unreadable.
    template <typename Read>
    bool Lookup(std::string_view key, Read&& read) const {
        sqlite3_bind_text(select, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(select);
        bool found = false;
        if (rc == SQLITE_ROW) {
            found = read(static_cast<ValueKind>(sqlite3_column_int(select, 0)), select);
        } else if (rc != SQLITE_DONE) {
            Log::Warn(kLogCategory, "could not read \"" + std::string(key) + "\" from " + path.string() + ": " +
                                        sqlite3_errmsg(db));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return found;
    }

    // One committed write; `bindValue` binds parameter 3.
    template <typename Bind>
    bool Put(std::string_view key, ValueKind kind, Bind&& bindValue) {
        sqlite3_bind_text(upsert, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(kind));
        bindValue(upsert);
        const int rc = sqlite3_step(upsert);
        const bool ok = rc == SQLITE_DONE;
        if (!ok) {
            Log::Warn(kLogCategory, "could not save \"" + std::string(key) + "\" to " + path.string() + " (" +
                                        sqlite3_errmsg(db) + "); the previous value is kept");
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        // A failed statement in autocommit mode is rolled back by SQLite; make sure of it.
        if (!ok && sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
        return ok;
    }

    static std::string ColumnText(sqlite3_stmt* st, int col) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, col));
        const int bytes = sqlite3_column_bytes(st, col);
        return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
    }
};

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqliteStore::~SqliteStore() = default;

SqliteStore::OpenResult SqliteStore::Open(const std::filesystem::path& folder) {
    OpenResult result;
    auto impl = std::make_unique<Impl>();
    impl->path = folder / kFileName;

    // The lock comes first, so a second copy never reads (let alone moves) the file in use.
    const std::filesystem::path lockPath = impl->path.string() + kLockSuffix;
    impl->lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (impl->lockFd < 0) {
        result.message = "cannot create the lock file " + lockPath.string() + ": " + std::strerror(errno);
        return result;
    }
    if (flock(impl->lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            result.status = OpenStatus::Locked;
            result.message = "another copy of the game is running with the data folder " + folder.string() +
                             " (it holds " + lockPath.string() + ")";
        } else {
            result.message = "cannot lock " + lockPath.string() + ": " + std::strerror(errno);
        }
        return result;
    }

    std::string reason;
    Verdict verdict = impl->OpenDatabase(reason);
    if (verdict == Verdict::Unreadable) {
        impl->CloseDatabase();
        const auto aside = AsideName(impl->path);
        std::error_code ec;
        if (!aside) {
            result.message = "the save file " + impl->path.string() + " is unreadable (" + reason +
                             ") and there is no free name to move it aside";
            return result;
        }
        std::filesystem::rename(impl->path, *aside, ec);
        if (ec) {
            result.message = "the save file " + impl->path.string() + " is unreadable (" + reason +
                             ") and could not be moved to " + aside->string() + ": " + ec.message();
            return result;
        }
        // Its write-ahead log belongs to it: move that along rather than mix it into a fresh file.
        for (const char* side : {"-wal", "-shm"}) {
            const std::filesystem::path from = impl->path.string() + side;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside->string() + side, ec);
        }
        Log::Warn(kLogCategory, "the save file " + impl->path.string() + " is not a readable store (" + reason +
                                    "); moved it to " + aside->string() + " and started a fresh store");
        result.movedAsideTo = *aside;
        verdict = impl->OpenDatabase(reason);
    }
    switch (verdict) {
        case Verdict::Ok:
            result.status = OpenStatus::Opened;
            result.store = std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
            return result;
        case Verdict::Busy:
            result.status = OpenStatus::Locked;
            result.message = "the save file " + impl->path.string() + " is in use by another program (" + reason + ")";
            return result;
        case Verdict::Unreadable:
        case Verdict::Failed:
            result.message = "cannot open the save file " + impl->path.string() + ": " + reason;
            return result;
    }
    return result;
}

const std::filesystem::path& SqliteStore::path() const { return impl_->path; }

void SqliteStore::LimitGrowthForTests() {
    std::string pages;
    impl_->Exec("PRAGMA page_count", &pages);
    impl_->Exec(("PRAGMA max_page_count=" + pages).c_str());
}

bool SqliteStore::HasKey(std::string_view key) const {
    return impl_->Lookup(key, [](ValueKind, sqlite3_stmt*) { return true; });
}

std::optional<std::int32_t> SqliteStore::GetInt(std::string_view key) const {
    std::optional<std::int32_t> out;
    impl_->Lookup(key, [&](ValueKind kind, sqlite3_stmt* st) {
        if (kind != ValueKind::Int || sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = sqlite3_column_int64(st, 1);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
        return true;
    });
    return out;
}

std::optional<std::string> SqliteStore::GetString(std::string_view key) const {
    std::optional<std::string> out;
    impl_->Lookup(key, [&](ValueKind kind, sqlite3_stmt* st) {
        if (kind != ValueKind::Text) return false;
        out = Impl::ColumnText(st, 1);
        return true;
    });
    return out;
}

std::optional<std::vector<std::string>> SqliteStore::GetStringArray(std::string_view key) const {
    std::optional<std::vector<std::string>> out;
    impl_->Lookup(key, [&](ValueKind kind, sqlite3_stmt* st) {
        if (kind != ValueKind::TextArray) return false;
        const auto json = nlohmann::json::parse(Impl::ColumnText(st, 1), nullptr, false);
        if (!json.is_array()) {
            Log::Warn(kLogCategory, "the text array under \"" + std::string(key) + "\" is damaged; reading it as absent");
            return false;
        }
        std::vector<std::string> items;
        items.reserve(json.size());
        for (const auto& item : json) {
            if (!item.is_string()) return false;
            items.push_back(item.get<std::string>());
        }
        out = std::move(items);
        return true;
    });
    return out;
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    return impl_->Put(key, ValueKind::Int, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Put(key, ValueKind::Text, [value](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, TextData(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SqliteStore::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
    std::string text;
    try {
        text = nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception&) {
        Log::Warn(kLogCategory, "could not save \"" + std::string(key) +
                                    "\": a text of the array is not valid UTF-8; the previous value is kept");
        return false;
    }
    return impl_->Put(key, ValueKind::TextArray, [&text](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    });
}

}  // namespace vd
