#pragma once
// The per-arena tuning of the league campaign: for each league, five zones of one
// ArenaSetting per arena. It sits in the first scene and survives scene changes (the first
// instance wins; a later copy removes itself). When the scene leaves `leagues` empty, Awake
// fills it from assets/leagues.json, logging one line per content error.

#include <string>
#include <vector>

#include "engine/SurvivingComponent.h"
#include "progression/ArenaSetting.h"

namespace vd {

class LeagueSettings : public SurvivingComponent<LeagueSettings> {
public:
    // The tuning of one league.
    struct Setting {
        std::vector<ArenaSetting> zone1;  // one entry per arena of the zone
        std::vector<ArenaSetting> zone2;
        std::vector<ArenaSetting> zone3;
        std::vector<ArenaSetting> zone4;
        std::vector<ArenaSetting> zone5;

        // The five zones as one list, zone1 first; built on first use.
        const std::vector<std::vector<ArenaSetting>>& Settings() const;

    private:
        mutable std::vector<std::vector<ArenaSetting>> settings_;
    };

    std::vector<Setting> leagues;  // one per league, 0 = bronze

    void Awake() override;

    // The tuning of the arena being played: league ActiveLeague (the last league once all are
    // completed), zone ActiveZone, arena ActiveArenaIndex of the league manager. Indices out of
    // range are clamped; with no tuning loaded at all it is a default ArenaSetting.
    ArenaSetting GetSetting() const;
    // The same for an explicit position (clamped the same way).
    ArenaSetting SettingFor(int league, int zone, int arena) const;
    // GetSetting of the instance in force; when no scene holds one (tools, a bare test
    // world) the shipped tuning is loaded once and used instead.
    static ArenaSetting Current();

    // What the content load reported (empty when the file is sound).
    const std::vector<std::string>& ContentErrors() const { return contentErrors_; }

private:
    static ArenaSetting SettingFor(const std::vector<Setting>& table, int league, int zone, int arena);

    std::vector<std::string> contentErrors_;
};

}  // namespace vd
