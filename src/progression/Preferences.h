#pragma once
// The one gateway to the key/value store. It holds no state of its own: every operation reads
// or writes its key in Services::Store() at the moment it is called. Every getter has a
// default for a key that was never written; no key is ever deleted.
//
// Flags are stored as integers and read true only when the stored value is exactly 1. Dates
// are local date-times stored as sortable ISO 8601 text; text that does not parse reads as the
// earliest date. Documents are JSON (see SaveDocuments); one that cannot be read reads as
// absent, so the key's default applies, and its text is first kept aside under
// "<key>_unreadable" (later, different texts under "<key>_unreadable_2" .. "_5"), with a log
// line naming that key, so no later write of the document loses it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CharactersData.h"
#include "combat/WeaponsData.h"
#include "core/Clock.h"
#include "core/KeyValueStore.h"
#include "core/Managers.h"
#include "progression/Quest.h"
#include "progression/QuestStats.h"

namespace vd {

class Preferences {
public:
    // Save keys.
    static constexpr const char* kFirstLaunch = "first_launch";
    static constexpr const char* kInstaFollow = "insta_follow";
    static constexpr const char* kNick = "nick";
    static constexpr const char* kLanguage = "language";  // chosen in the settings
    static constexpr const char* kVibro = "vibro";
    static constexpr const char* kSound = "sound";
    static constexpr const char* kMusic = "music";
    static constexpr const char* kCoins = "coins";
    static constexpr const char* kRank = "rank";
    static constexpr const char* kRankProgress = "rank_progress";
    static constexpr const char* kCharacter = "character";
    static constexpr const char* kWeapon = "weapon";
    static constexpr const char* kCharactersData = "characters_data";
    static constexpr const char* kWeaponsData = "weapons_data";
    static constexpr const char* kCharactersVersion = "characters_version";
    static constexpr const char* kWeaponsVersion = "weapons_version";
    static constexpr const char* kLeague = "league";
    static constexpr const char* kZone = "zone";
    static constexpr const char* kBestStage = "best_stage";
    static constexpr const char* kDeathMatchCount = "death_match_count";
    static constexpr const char* kLeagueCount = "league_count";
    static constexpr const char* kRewardDay = "reward_day";
    static constexpr const char* kRewardDate = "reward_date";
    static constexpr const char* kRewardTimeline = "reward_timeline";
    static constexpr const char* kUpdateQuestDate = "update_quest_date";
    static constexpr const char* kQuestList = "quest_list";
    static constexpr const char* kActiveQuests = "active_quests";
    static constexpr const char* kQuestStats = "quest_stats";
    static constexpr const char* kRateUs = "rate_us";
    static constexpr const char* kRateUsCount = "rate_us_count";
    static constexpr const char* kRateUsDate = "rate_us_date";
    static constexpr const char* kSoundVolume = "sound_volume";  // the sounds slider, percent
    static constexpr const char* kMusicVolume = "music_volume";  // the music slider, percent
    static constexpr const char* kTextScale = "text_scale";      // the text size, percent (100, 125, 150)
    static constexpr std::int32_t kFullVolume = 100;
    static constexpr std::int32_t kFullTextScale = 100;  // percent: texts at their own size
    // Appended to a document's key to keep its text when it cannot be read.
    static constexpr const char* kUnreadableSuffix = "_unreadable";

    static constexpr const char* kDefaultCharacter = "Warrior";
    static constexpr const char* kDefaultWeapon = "Sword1";
    // The shipped quest catalogue resource (a bare JSON array of quest records).
    static constexpr const char* kQuestsResource = "quests";

    static Preferences& Instance() { return Manager<Preferences>::Instance(); }

    // Writes made while one is alive are saved together, or kept together and saved again
    // together when saving fails (a payout; a league step). They nest.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // How saving goes. Kept writes are tried again first (the store spaces the tries out), so
    // calling this every frame is how a waiting save gets through once there is room again.
    SaveStatus GetSaveStatus();
    // The localisation key of the notice shown while progress is not saved ("progress could
    // not be saved: the disk is full"); empty when it is saved.
    static std::string_view SaveNoticeKey(SaveStatus status);
    static constexpr const char* kSaveNoticeDiskFull = "save_notice_disk_full";
    static constexpr const char* kSaveNoticeInUse = "save_notice_in_use";
    static constexpr const char* kSaveNoticeFailed = "save_notice_failed";

    // Flags.
    void SetFirstLaunch(bool value);
    bool GetFirstLaunch() const;           // default true: the consent prompt is still due
    void SetInstaFollow(bool value);
    bool GetInstaFollow() const;           // default false
    void SetVibro(bool value);
    bool GetVibro() const;                 // default true
    void SetSound(bool value);
    bool GetSound() const;                 // default true
    void SetMusic(bool value);
    bool GetMusic() const;                 // default true
    void SetRateUs(bool value);
    bool GetRateUs() const;                // default true

    // Texts.
    void SetNick(std::string_view value);
    std::string GetNick() const;           // default empty
    void SetLanguage(std::string_view code);
    std::string GetLanguage() const;       // default empty: the system's
    void SetTextScale(std::int32_t percent);
    std::int32_t GetTextScale() const;     // default 100 (percent), read as stored
    void SetCharacter(std::string_view name);
    std::string GetCharacter() const;      // default "Warrior"
    void SetWeapon(std::string_view name);
    std::string GetWeapon() const;         // default "Sword1"

    // Integers (read as stored, even out of their usual range).
    void SetCoins(std::int32_t value);
    std::int32_t GetCoins() const;         // default 0
    void SetRank(std::int32_t value);
    std::int32_t GetRank() const;          // default 0, counted from 0
    void SetRankProgress(std::int32_t value);
    std::int32_t GetRankProgress() const;  // default 0
    void SetLeague(std::int32_t value);
    std::int32_t GetLeague() const;        // default 0; 0..2, or 3 once every league is done
    void SetZone(std::int32_t value);
    std::int32_t GetZone() const;          // default 0; zones passed in the active league
    void SetBestStage(std::int32_t value);
    std::int32_t GetBestStage() const;     // default 0; most arenas won in one run of the open zone
    void SetDeathMatchCount(std::int32_t value);
    std::int32_t GetDeathMatchCount() const;  // default 0
    void SetLeagueCount(std::int32_t value);
    std::int32_t GetLeagueCount() const;   // default 0
    void SetRewardDay(std::int32_t value);
    std::int32_t GetRewardDay() const;     // default 0; daily rewards collected so far
    void SetRateUsCount(std::int32_t value);
    std::int32_t GetRateUsCount() const;   // default 0
    // The volume sliders, percent 0..100 (stored values are clamped when read).
    void SetSoundVolume(std::int32_t percent);
    std::int32_t GetSoundVolume() const;   // default 100
    void SetMusicVolume(std::int32_t percent);
    std::int32_t GetMusicVolume() const;   // default 100

    // Dates (local date and time).
    void SetRewardDate(LocalDateTime value);
    LocalDateTime GetRewardDate() const;        // default now
    void SetUpdateQuestDate(LocalDateTime value);
    LocalDateTime GetUpdateQuestDate() const;   // default now minus one day
    void SetRateUsDate(LocalDateTime value);
    LocalDateTime GetRateUsDate() const;        // default now

    // Text arrays.
    void SetRewardTimeline(const std::vector<std::string>& entries);
    std::vector<std::string> GetRewardTimeline() const;  // default empty

    // Catalogue versions: the app version string at the last merge, or none.
    void UpdateCharactersVersion();
    std::optional<std::string> GetCharactersVersion() const;
    void UpdateWeaponsVersion();
    std::optional<std::string> GetWeaponsVersion() const;

    // The player's item records. The getters merge the stored records into the built-in
    // catalogue once per app version (and store the result), then read the stored document.
    // The merge takes only the player's facts (`isOpened`, `lvl`) from storage and every other
    // field from the new version; a stored document that cannot be read is not merged over:
    // the run plays with the catalogue and the next launch merges again.
    // The setters write the whole container.
    void SetCharactersData(const CharactersData& data);
    CharactersData GetCharactersData();
    void SetWeaponsData(const WeaponsData& data);
    WeaponsData GetWeaponsData();

    // Quest documents.
    void SetQuestList(const std::vector<Quest>& quests);
    std::vector<Quest> GetQuestList() const;     // stored catalogue, else the shipped resource
    void SetActiveQuests(const std::vector<Quest>& quests);
    std::vector<Quest> GetActiveQuests() const;  // default empty
    void SetQuestStats(const QuestStats& stats);
    QuestStats GetQuestStats() const;            // default fresh counters

private:
    void SetFlag(std::string_view key, bool value);
    bool GetFlag(std::string_view key, bool fallback) const;
    void SetDate(std::string_view key, LocalDateTime value);
    LocalDateTime GetDate(std::string_view key, LocalDateTime fallback) const;
};

}  // namespace vd
