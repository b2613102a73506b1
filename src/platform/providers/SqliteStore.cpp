#include "platform/providers/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "core/Log.h"

namespace vd {
namespace {

constexpr const char* kSqliteStoreLog = "store";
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
// The start-up write test: one committed row, so a file that opens but cannot be written is
// found at once rather than at the first lost save.
constexpr const char* kCreateOpened = "CREATE TABLE IF NOT EXISTS opened (at INTEGER NOT NULL)";
constexpr const char* kWriteTest[] = {"BEGIN IMMEDIATE", "DELETE FROM opened",
                                      "INSERT INTO opened (at) VALUES (strftime('%s', 'now'))", "COMMIT"};
constexpr const char* kSalvageSelect = "SELECT key, kind, value FROM kv";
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

// Why a write failed, as the player is told.
SaveStatus WriteStatusOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return SaveStatus::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SaveStatus::InUse;
        default:
            return SaveStatus::Failed;
    }
}

std::string StatusText(SaveStatus status) {
    switch (status) {
        case SaveStatus::Saved:
            return "saved";
        case SaveStatus::DiskFull:
            return "the disk is full";
        case SaveStatus::InUse:
            return "another program is using the save file";
        case SaveStatus::Failed:
            return "the save file cannot be written";
    }
    return "unknown";
}

// The fixed fields of a store file's 100-byte header, mended on a scratch copy so the rows
// behind a damaged header can still be read. `pageSize` 0 keeps the stored one.
void MendHeader(std::string& header, bool hasLog, unsigned pageSize) {
    static const char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes
    header.replace(0, sizeof kMagic, kMagic, sizeof kMagic);
    if (pageSize != 0) {
        const unsigned stored = pageSize == 65536 ? 1 : pageSize;
        header[16] = static_cast<char>((stored >> 8) & 0xff);
        header[17] = static_cast<char>(stored & 0xff);
    }
    const char version = hasLog ? 2 : 1;  // write and read versions: 2 with a write-ahead log
    header[18] = version;
    header[19] = version;
    header[21] = 64;  // payload fractions, fixed by the format
    header[22] = 32;
    header[23] = 32;
    if (header[44] != 0 || header[45] != 0 || header[46] != 0 || header[47] < 1 || header[47] > 4) {
        header[44] = header[45] = header[46] = 0;
        header[47] = 4;  // schema format
    }
    if (header[56] != 0 || header[57] != 0 || header[58] != 0 || header[59] < 1 || header[59] > 3) {
        header[56] = header[57] = header[58] = 0;
        header[59] = 1;  // UTF-8
    }
}

// One row read back from a damaged file.
struct SalvagedRow {
    std::string key;
    int kind = 0;
    std::variant<std::int64_t, std::string> value;
};

// Reads every row of `file`'s table it can, in order, stopping at the first that cannot be read.
std::vector<SalvagedRow> ReadRows(const std::filesystem::path& file) {
    std::vector<SalvagedRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, kSalvageSelect, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                SalvagedRow row;
                const auto* key = sqlite3_column_text(st, 0);
                if (!key) continue;
                row.key = reinterpret_cast<const char*>(key);
                row.kind = sqlite3_column_int(st, 1);
                if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
                    row.value = static_cast<std::int64_t>(sqlite3_column_int64(st, 2));
                } else {
                    const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 2));
                    row.value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 2))) : std::string();
                }
                rows.push_back(std::move(row));
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

// Every row that can still be read from the unreadable file now at `aside` (and its log),
// from a scratch copy whose header is mended; the scratch files are removed again.
std::vector<SalvagedRow> SalvageRows(const std::filesystem::path& aside) {
    namespace fs = std::filesystem;
    const fs::path scratch = aside.string() + ".salvage";
    const fs::path log = aside.string() + "-wal";
    std::error_code ec;
    const bool hasLog = fs::exists(log, ec) && fs::file_size(log, ec) > 0;
    std::vector<SalvagedRow> best;
    // The stored page size first, then every size the format allows.
    for (unsigned pageSize : {0u, 4096u, 1024u, 512u, 2048u, 8192u, 16384u, 32768u, 65536u}) {
        for (const char* side : {"-wal", "-shm"}) fs::remove(scratch.string() + side, ec);
        fs::copy_file(aside, scratch, fs::copy_options::overwrite_existing, ec);
        if (ec) break;
        if (hasLog) fs::copy_file(log, scratch.string() + "-wal", fs::copy_options::overwrite_existing, ec);
        {
            std::fstream f(scratch, std::ios::in | std::ios::out | std::ios::binary);
            std::string header(100, '\0');
            f.read(header.data(), static_cast<std::streamsize>(header.size()));
            if (f.gcount() != static_cast<std::streamsize>(header.size())) break;  // too short to hold any row
            MendHeader(header, hasLog, pageSize);
            f.clear();
            f.seekp(0);
            f.write(header.data(), static_cast<std::streamsize>(header.size()));
        }
        auto rows = ReadRows(scratch);
        if (rows.size() > best.size()) best = std::move(rows);
        if (!best.empty()) break;
    }
    for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(scratch.string() + side, ec);
    return best;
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
    // A write not on disk yet: its kind and its value (a text array as its JSON text).
    struct Kept {
        ValueKind kind = ValueKind::Int;
        std::variant<std::int32_t, std::string> value;
    };
    using KeptMap = std::map<std::string, Kept, std::less<>>;
    using SteadyClock = std::chrono::steady_clock;

    std::filesystem::path path;
    int lockFd = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    KeptMap kept;          // failed writes, saved again together
    KeptMap staged;        // writes of the open transaction
    int depth = 0;         // open transactions
    SaveStatus status = SaveStatus::Saved;
    SteadyClock::time_point lastTry{};
    std::string lastError;

    ~Impl() {
        if (db && !kept.empty()) {
            const size_t count = kept.size();
            if (!Flush(Attempt::Now)) {
                Log::Error(kSqliteStoreLog, std::to_string(count) + " changes could not be saved to " + path.string() +
                                             " before closing (" + StatusText(status) + "); they are lost");
            }
        }
        CloseDatabase();
        if (lockFd >= 0) close(lockFd);  // releases the lock
    }

    enum class Attempt { Throttled, Now, Waiting };

    // Writes every kept value in one transaction. False (the values stay kept) when that fails
    // or when a throttled attempt comes too soon after the last failed one.
    bool Flush(Attempt attempt) {
        if (kept.empty()) {
            SetStatus(SaveStatus::Saved, "");
            return true;
        }
        const auto now = SteadyClock::now();
        if (attempt == Attempt::Throttled && status != SaveStatus::Saved &&
            now - lastTry < std::chrono::milliseconds(kRetryIntervalMs)) {
            return false;
        }
        lastTry = now;
        // A retry does not stall the game on another program's lock; the first try and the
        // final one at the end wait for it.
        const int wait = attempt == Attempt::Waiting ? kFinalWaitMs : status == SaveStatus::InUse ? 0 : kBusyTimeoutMs;
        sqlite3_busy_timeout(db, wait);
        int rc = Exec("BEGIN IMMEDIATE");
        for (auto it = kept.begin(); rc == SQLITE_OK && it != kept.end(); ++it) rc = Upsert(it->first, it->second);
        if (rc == SQLITE_OK) rc = Exec("COMMIT");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (rc != SQLITE_OK) {
            const std::string why = sqlite3_errmsg(db);
            if (sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
            SetStatus(WriteStatusOf(rc), why);
            return false;
        }
        kept.clear();
        SetStatus(SaveStatus::Saved, "");
        return true;
    }

    // Logs each change of how saving goes, once.
    void SetStatus(SaveStatus next, const std::string& why) {
        if (next == status) return;
        if (next == SaveStatus::Saved) {
            Log::Warn(kSqliteStoreLog, "progress is saved again to " + path.string());
        } else {
            Log::Warn(kSqliteStoreLog, "progress could not be saved: " + StatusText(next) + " (" + path.string() + ": " +
                                        why + "); " + std::to_string(kept.size()) +
                                        " changes are kept and saved again as soon as possible");
        }
        status = next;
        lastError = why;
    }

    int Upsert(const std::string& key, const Kept& v) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, static_cast<int>(v.kind));
        if (const auto* i = std::get_if<std::int32_t>(&v.value)) {
            sqlite3_bind_int(upsert, 3, *i);
        } else {
            const std::string& text = std::get<std::string>(v.value);
            sqlite3_bind_text(upsert, 3, TextData(text), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A kept or staged value of `key`, if there is one (staged first: it is newer).
    const Kept* Unsaved(std::string_view key) const {
        if (auto it = staged.find(key); it != staged.end()) return &it->second;
        if (auto it = kept.find(key); it != kept.end()) return &it->second;
        return nullptr;
    }

    bool Put(std::string_view key, Kept value) {
        if (depth > 0) {
            staged.insert_or_assign(std::string(key), std::move(value));
            return true;
        }
        kept.insert_or_assign(std::string(key), std::move(value));
        return Flush(Attempt::Throttled);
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
        if (sqlite3_db_readonly(db, "main") == 1) return WriteRefused(reason);
        std::string check;
        if ((rc = Exec("PRAGMA quick_check(1)", &check)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            // A file SQLite cannot even read the header of ("unsupported file format").
            if ((rc & 0xff) == SQLITE_ERROR) return Verdict::Unreadable;
            if ((rc & 0xff) == SQLITE_READONLY) return WriteRefused(reason);
            return Classify(rc);
        }
        if (check != "ok") {
            reason = check;
            return Verdict::Unreadable;
        }
        std::string mode;
        if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            if ((rc & 0xff) == SQLITE_READONLY) return WriteRefused(reason);
            return Classify(rc);
        }
        if (mode != "wal") Log::Warn(kSqliteStoreLog, "write-ahead log unavailable for " + path.string() + "; using " + mode);
        // FULL: a set that returned true survives a power cut, not only a crash of the game.
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK || (rc = Exec(kCreateTable)) != SQLITE_OK ||
            (rc = Exec(kCreateOpened)) != SQLITE_OK) {
            reason = ErrorText(db, rc);
            if ((rc & 0xff) == SQLITE_READONLY) return WriteRefused(reason);
            return Classify(rc);
        }
        for (const char* sql : kWriteTest) {
            if ((rc = Exec(sql)) == SQLITE_OK) continue;
            reason = ErrorText(db, rc);
            if (sqlite3_get_autocommit(db) == 0) Exec("ROLLBACK");
            if ((rc & 0xff) == SQLITE_READONLY) return WriteRefused(reason);
            if ((rc & 0xff) == SQLITE_FULL) {
                // The store opens (the game can be played); saving waits for room.
                status = SaveStatus::DiskFull;
                lastError = reason;
                break;
            }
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

    // The file opened but cannot be written: read-only for the system (a clear error: it is not
    // damaged) or by its own header (damaged, moved aside).
    Verdict WriteRefused(std::string& reason) {
        if (access(path.c_str(), W_OK) != 0 || access(path.parent_path().c_str(), W_OK) != 0) {
            reason = "the file is read-only (" + std::string(std::strerror(errno)) + ")";
            return Verdict::Failed;
        }
        if (reason.empty()) reason = "its header marks it read-only";
        return Verdict::Unreadable;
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
            Log::Warn(kSqliteStoreLog, "could not read \"" + std::string(key) + "\" from " + path.string() + ": " +
                                        sqlite3_errmsg(db));
        }
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        return found;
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
        result.movedAsideTo = *aside;
        const std::string damage = reason;
        verdict = impl->OpenDatabase(reason);
        if (verdict == Verdict::Ok) {
            for (const SalvagedRow& row : SalvageRows(*aside)) {
                Impl::Kept kept;
                kept.kind = static_cast<ValueKind>(row.kind);
                if (const auto* i = std::get_if<std::int64_t>(&row.value)) {
                    if (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()) continue;
                    kept.value = static_cast<std::int32_t>(*i);
                } else {
                    kept.value = std::get<std::string>(row.value);
                }
                impl->kept.insert_or_assign(row.key, std::move(kept));
                ++result.recoveredKeys;
            }
            impl->Flush(Impl::Attempt::Now);
        }
        Log::Warn(kSqliteStoreLog, "the save file " + impl->path.string() + " is not a readable store (" + damage +
                                    "); moved it to " + aside->string() + " and started a fresh store with the " +
                                    std::to_string(result.recoveredKeys) + " keys that could still be read");
    }
    switch (verdict) {
        case Verdict::Ok:
            if (impl->status != SaveStatus::Saved) {
                Log::Warn(kSqliteStoreLog, "progress cannot be saved for now: " + StatusText(impl->status) + " (" +
                                            impl->path.string() + ": " + impl->lastError +
                                            "); the game goes on and saves as soon as there is room");
            }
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

void SqliteStore::LimitGrowthForTests(bool limited) {
    constexpr const char* kUnlimitedPages = "1073741823";
    std::string pages;
    impl_->Exec("PRAGMA page_count", &pages);
    impl_->Exec(("PRAGMA max_page_count=" + (limited ? pages : std::string(kUnlimitedPages))).c_str());
}

size_t SqliteStore::KeptCount() const { return impl_->kept.size() + impl_->staged.size(); }

void SqliteStore::BeginTransaction() { ++impl_->depth; }

bool SqliteStore::CommitTransaction() {
    if (impl_->depth == 0) return true;
    if (--impl_->depth > 0) return true;
    for (auto& [key, value] : impl_->staged) impl_->kept.insert_or_assign(key, std::move(value));
    impl_->staged.clear();
    return impl_->Flush(Impl::Attempt::Throttled);
}

SaveStatus SqliteStore::Status() const { return impl_->status; }

bool SqliteStore::RetryKept(bool wait) {
    return impl_->Flush(wait ? Impl::Attempt::Waiting : Impl::Attempt::Throttled);
}

bool SqliteStore::HasKey(std::string_view key) const {
    if (impl_->Unsaved(key)) return true;
    return impl_->Lookup(key, [](ValueKind, sqlite3_stmt*) { return true; });
}

std::optional<std::int32_t> SqliteStore::GetInt(std::string_view key) const {
    if (const auto* v = impl_->Unsaved(key)) {
        if (v->kind != ValueKind::Int) return std::nullopt;
        return std::get<std::int32_t>(v->value);
    }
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
    if (const auto* v = impl_->Unsaved(key)) {
        if (v->kind != ValueKind::Text) return std::nullopt;
        return std::get<std::string>(v->value);
    }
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
    const auto decode = [&](const std::string& text) {
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (!json.is_array()) {
            Log::Warn(kSqliteStoreLog, "the text array under \"" + std::string(key) + "\" is damaged; reading it as absent");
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
    };
    if (const auto* v = impl_->Unsaved(key)) {
        if (v->kind == ValueKind::TextArray) decode(std::get<std::string>(v->value));
        return out;
    }
    impl_->Lookup(key, [&](ValueKind kind, sqlite3_stmt* st) {
        if (kind != ValueKind::TextArray) return false;
        return decode(Impl::ColumnText(st, 1));
    });
    return out;
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) { return impl_->Put(key, {ValueKind::Int, value}); }

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Put(key, {ValueKind::Text, std::string(value)});
}

bool SqliteStore::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
    std::string text;
    try {
        text = nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception&) {
        Log::Warn(kSqliteStoreLog, "could not save \"" + std::string(key) +
                                    "\": a text of the array is not valid UTF-8; the previous value is kept");
        return false;
    }
    return impl_->Put(key, {ValueKind::TextArray, std::move(text)});
}

}  // namespace vd
