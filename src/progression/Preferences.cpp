#include "progression/Preferences.h"

#include <algorithm>
#include <chrono>

#include "core/AppSystem.h"
#include "core/KeyValueStore.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "progression/QuestList.h"
#include "progression/SaveDocuments.h"

namespace vd {
namespace {

constexpr const char* kPreferencesLog = "save";
constexpr std::int32_t kFlagOn = 1;  // the only stored value that reads as true
constexpr std::int32_t kFlagOff = 0;

KeyValueStore& Store() { return Services::Store(); }

void Put(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
std::int32_t Get(std::string_view key, std::int32_t fallback) { return Store().GetInt(key, fallback); }
void PutText(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string GetText(std::string_view key, std::string_view fallback) { return Store().GetString(key, fallback); }

// Where the unreadable text of a document is kept: "<key>_unreadable", then "_2" .. "_N" for
// later, different texts; the last slot takes the newest once all are used.
constexpr int kBackupSlots = 5;

std::string BackupKey(std::string_view key, int slot) {
    std::string name = std::string(key) + Preferences::kUnreadableSuffix;
    if (slot > 1) name += "_" + std::to_string(slot);
    return name;
}

// Keeps the text of a document that cannot be read under its backup key, so that a later
// write of the document loses nothing, and logs where it is. The same text is kept once.
void KeepAside(std::string_view key, const std::string& text) {
    int slot = 1;
    for (; slot <= kBackupSlots; ++slot) {
        const auto kept = Store().GetString(BackupKey(key, slot));
        if (!kept) break;
        if (*kept == text) return;
    }
    const std::string backup = BackupKey(key, std::min(slot, kBackupSlots));
    if (Store().SetString(backup, text)) {
        Log::Warn(kPreferencesLog, std::string(key) + ": its unreadable text is kept under \"" + backup + "\"");
    } else {
        Log::Error(kPreferencesLog, std::string(key) + ": its unreadable text could not be kept under \"" + backup + "\"");
    }
}

// The document under `key` read with `read`: none when the key is absent (or empty: nothing
// was ever in it), and none when its text cannot be read, which is then kept aside
// (`unreadable` tells the two apart).
template <typename T, typename ReadFn>
std::optional<T> ReadStored(std::string_view key, ReadFn read, bool* unreadable = nullptr) {
    if (unreadable) *unreadable = false;
    const auto text = Store().GetString(key);
    if (!text || text->empty()) return std::nullopt;
    if (auto doc = read(*text, key)) return std::optional<T>(std::move(*doc));
    KeepAside(key, *text);
    if (unreadable) *unreadable = true;
    return std::nullopt;
}

// The document under `key` read with `read`, or `fallback()` when the key is absent or its
// document cannot be read.
template <typename T, typename ReadFn, typename Fallback>
T ReadDocument(std::string_view key, ReadFn read, Fallback fallback) {
    if (auto doc = ReadStored<T>(key, read)) return std::move(*doc);
    return fallback();
}

// Merges the stored records into a fresh copy of the built-in catalogue. Each catalogue
// position takes the player's own facts (owned, upgrade level) from the first stored record of
// the same name; everything else (prices, stats, perks) comes from the new version, so a
// rebalance reaches every player. Stored records whose names left the catalogue are dropped;
// new catalogue records enter as shipped.
template <typename Container>
Container Merge(const Container& stored, Container catalogue) {
    for (auto& record : catalogue.data) {
        if (const auto* kept = stored.Find(record.name)) {
            record.isOpened = kept->isOpened;
            record.lvl = kept->lvl;
        }
    }
    return catalogue;
}

// The item records of one catalogue: merged once per app version, then read from the store.
template <typename Container, typename ReadFn>
Container ReadItems(std::string_view dataKey, std::string_view versionKey, ReadFn read) {
    const std::string version = Services::App().Version();
    if (Store().GetString(versionKey) != version) {
        bool unreadable = false;
        auto stored = ReadStored<Container>(dataKey, read, &unreadable);
        if (unreadable) {
            // Nothing is merged over records that could not be read: the document and the
            // version stay as they are (the text is also kept aside), so the next launch
            // merges again, and this run plays with the catalogue as shipped.
            Log::Warn(kPreferencesLog, std::string(dataKey) + ": not merged into this version; the catalogue serves for now");
            return Container::Catalogue();
        }
        const Container merged = Merge(stored ? *stored : Container::Catalogue(), Container::Catalogue());
        // The version is written only after the records, so a failed write merges again next time.
        if (!Store().SetString(dataKey, SaveDocuments::Write(merged)) || !Store().SetString(versionKey, version)) {
            Log::Warn(kPreferencesLog, std::string(dataKey) + ": merged records could not be stored; using them for now");
            return merged;
        }
    }
    return ReadDocument<Container>(dataKey, read, [] { return Container::Catalogue(); });
}

}  // namespace

Preferences::Transaction::Transaction() { Store().BeginTransaction(); }
Preferences::Transaction::~Transaction() { Store().CommitTransaction(); }

SaveStatus Preferences::GetSaveStatus() {
    Store().RetryKept();
    return Store().Status();
}

std::string_view Preferences::SaveNoticeKey(SaveStatus status) {
    switch (status) {
        case SaveStatus::Saved:
            return {};
        case SaveStatus::DiskFull:
            return kSaveNoticeDiskFull;
        case SaveStatus::InUse:
            return kSaveNoticeInUse;
        case SaveStatus::Failed:
            return kSaveNoticeFailed;
    }
    return kSaveNoticeFailed;
}

void Preferences::SetFlag(std::string_view key, bool value) { Put(key, value ? kFlagOn : kFlagOff); }

bool Preferences::GetFlag(std::string_view key, bool fallback) const {
    const auto v = Store().GetInt(key);
    if (!v) return fallback;
    return *v == kFlagOn;
}

void Preferences::SetDate(std::string_view key, LocalDateTime value) { PutText(key, ToIsoText(value)); }

LocalDateTime Preferences::GetDate(std::string_view key, LocalDateTime fallback) const {
    const auto text = Store().GetString(key);
    if (!text) return fallback;
    return ParseIsoText(*text).value_or(EarliestDate());
}

void Preferences::SetFirstLaunch(bool value) { SetFlag(kFirstLaunch, value); }
bool Preferences::GetFirstLaunch() const { return GetFlag(kFirstLaunch, true); }
void Preferences::SetInstaFollow(bool value) { SetFlag(kInstaFollow, value); }
bool Preferences::GetInstaFollow() const { return GetFlag(kInstaFollow, false); }
void Preferences::SetVibro(bool value) { SetFlag(kVibro, value); }
bool Preferences::GetVibro() const { return GetFlag(kVibro, true); }
void Preferences::SetSoundVolume(std::int32_t percent) { Put(kSoundVolume, std::clamp(percent, 0, kFullVolume)); }
std::int32_t Preferences::GetSoundVolume() const { return std::clamp(Get(kSoundVolume, kFullVolume), 0, kFullVolume); }
void Preferences::SetMusicVolume(std::int32_t percent) { Put(kMusicVolume, std::clamp(percent, 0, kFullVolume)); }
std::int32_t Preferences::GetMusicVolume() const { return std::clamp(Get(kMusicVolume, kFullVolume), 0, kFullVolume); }
void Preferences::SetSound(bool value) { SetFlag(kSound, value); }
bool Preferences::GetSound() const { return GetFlag(kSound, true); }
void Preferences::SetMusic(bool value) { SetFlag(kMusic, value); }
bool Preferences::GetMusic() const { return GetFlag(kMusic, true); }
void Preferences::SetRateUs(bool value) { SetFlag(kRateUs, value); }
bool Preferences::GetRateUs() const { return GetFlag(kRateUs, true); }

void Preferences::SetNick(std::string_view value) { PutText(kNick, value); }
std::string Preferences::GetNick() const { return GetText(kNick, ""); }
void Preferences::SetLanguage(std::string_view code) { PutText(kLanguage, code); }
std::string Preferences::GetLanguage() const { return GetText(kLanguage, ""); }
void Preferences::SetTextScale(std::int32_t percent) { Put(kTextScale, percent); }
std::int32_t Preferences::GetTextScale() const { return Get(kTextScale, kFullTextScale); }
void Preferences::SetCharacter(std::string_view name) { PutText(kCharacter, name); }
std::string Preferences::GetCharacter() const { return GetText(kCharacter, kDefaultCharacter); }
void Preferences::SetWeapon(std::string_view name) { PutText(kWeapon, name); }
std::string Preferences::GetWeapon() const { return GetText(kWeapon, kDefaultWeapon); }

void Preferences::SetCoins(std::int32_t value) { Put(kCoins, value); }
std::int32_t Preferences::GetCoins() const { return Get(kCoins, 0); }
void Preferences::SetRank(std::int32_t value) { Put(kRank, value); }
std::int32_t Preferences::GetRank() const { return Get(kRank, 0); }
void Preferences::SetRankProgress(std::int32_t value) { Put(kRankProgress, value); }
std::int32_t Preferences::GetRankProgress() const { return Get(kRankProgress, 0); }
void Preferences::SetLeague(std::int32_t value) { Put(kLeague, value); }
std::int32_t Preferences::GetLeague() const { return Get(kLeague, 0); }
void Preferences::SetZone(std::int32_t value) { Put(kZone, value); }
std::int32_t Preferences::GetZone() const { return Get(kZone, 0); }
void Preferences::SetBestStage(std::int32_t value) { Put(kBestStage, value); }
std::int32_t Preferences::GetBestStage() const { return Get(kBestStage, 0); }
void Preferences::SetDeathMatchCount(std::int32_t value) { Put(kDeathMatchCount, value); }
std::int32_t Preferences::GetDeathMatchCount() const { return Get(kDeathMatchCount, 0); }
void Preferences::SetLeagueCount(std::int32_t value) { Put(kLeagueCount, value); }
std::int32_t Preferences::GetLeagueCount() const { return Get(kLeagueCount, 0); }
void Preferences::SetRewardDay(std::int32_t value) { Put(kRewardDay, value); }
std::int32_t Preferences::GetRewardDay() const { return Get(kRewardDay, 0); }
void Preferences::SetRateUsCount(std::int32_t value) { Put(kRateUsCount, value); }
std::int32_t Preferences::GetRateUsCount() const { return Get(kRateUsCount, 0); }

void Preferences::SetRewardDate(LocalDateTime value) { SetDate(kRewardDate, value); }
LocalDateTime Preferences::GetRewardDate() const { return GetDate(kRewardDate, Clock::LocalNow()); }
void Preferences::SetUpdateQuestDate(LocalDateTime value) { SetDate(kUpdateQuestDate, value); }
LocalDateTime Preferences::GetUpdateQuestDate() const {
    return GetDate(kUpdateQuestDate, Clock::LocalNow() - std::chrono::days(1));
}
void Preferences::SetRateUsDate(LocalDateTime value) { SetDate(kRateUsDate, value); }
LocalDateTime Preferences::GetRateUsDate() const { return GetDate(kRateUsDate, Clock::LocalNow()); }

void Preferences::SetRewardTimeline(const std::vector<std::string>& entries) {
    Store().SetStringArray(kRewardTimeline, entries);
}
std::vector<std::string> Preferences::GetRewardTimeline() const {
    return Store().GetStringArray(kRewardTimeline).value_or(std::vector<std::string>{});
}

void Preferences::UpdateCharactersVersion() { PutText(kCharactersVersion, Services::App().Version()); }
std::optional<std::string> Preferences::GetCharactersVersion() const { return Store().GetString(kCharactersVersion); }
void Preferences::UpdateWeaponsVersion() { PutText(kWeaponsVersion, Services::App().Version()); }
std::optional<std::string> Preferences::GetWeaponsVersion() const { return Store().GetString(kWeaponsVersion); }

void Preferences::SetCharactersData(const CharactersData& data) { PutText(kCharactersData, SaveDocuments::Write(data)); }
CharactersData Preferences::GetCharactersData() {
    return ReadItems<CharactersData>(kCharactersData, kCharactersVersion, SaveDocuments::ReadCharacters);
}
void Preferences::SetWeaponsData(const WeaponsData& data) { PutText(kWeaponsData, SaveDocuments::Write(data)); }
WeaponsData Preferences::GetWeaponsData() {
    return ReadItems<WeaponsData>(kWeaponsData, kWeaponsVersion, SaveDocuments::ReadWeapons);
}

void Preferences::SetQuestList(const std::vector<Quest>& quests) {
    PutText(kQuestList, SaveDocuments::Write(QuestList{quests}));
}

std::vector<Quest> Preferences::GetQuestList() const {
    return ReadDocument<std::vector<Quest>>(
        kQuestList,
        [](std::string_view text, std::string_view what) -> std::optional<std::vector<Quest>> {
            auto list = SaveDocuments::ReadQuestList(text, what);
            if (!list) return std::nullopt;
            return std::move(list->quests);
        },
        [] {
            const auto text = Resources::LoadText(kQuestsResource);
            if (!text) return std::vector<Quest>{};
            return SaveDocuments::ReadQuestArray(*text, kQuestsResource).value_or(std::vector<Quest>{});
        });
}

void Preferences::SetActiveQuests(const std::vector<Quest>& quests) {
    PutText(kActiveQuests, SaveDocuments::Write(QuestList{quests}));
}

std::vector<Quest> Preferences::GetActiveQuests() const {
    auto list = ReadDocument<QuestList>(kActiveQuests, SaveDocuments::ReadQuestList, [] { return QuestList{}; });
    return std::move(list.quests);
}

void Preferences::SetQuestStats(const QuestStats& stats) { PutText(kQuestStats, SaveDocuments::Write(stats)); }

QuestStats Preferences::GetQuestStats() const {
    return ReadDocument<QuestStats>(kQuestStats, SaveDocuments::ReadQuestStats, [] { return QuestStats{}; });
}

}  // namespace vd
