// Fuzz target: the content readers (abilities, perks, pickups, leagues, the bonus-stage zone,
// the fighter body, sound recipes, music scores, the sound bank) on any text. The first byte picks the reader; every input must end in a
// parsed document or one-line errors, never in a crash, an abort or undefined behaviour.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "arena/ZoneContent.h"
#include "content/AbilityContent.h"
#include "content/FighterBody.h"
#include "content/PerkContent.h"
#include "content/PickupContent.h"
#include "frontend/AudioManager.h"
#include "platform/audio/MusicScore.h"
#include "platform/audio/SoundRecipe.h"
#include "core/Resources.h"
#include "progression/LeagueContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vd;
    fuzz::QuietLog();
    if (size == 0) return 0;
    const std::uint8_t pick = data[0];
    std::string why;
    const auto doc = ParseJson(fuzz::Text(data + 1, size - 1), &why);
    if (!doc) return 0;
    switch (pick % 9) {
        case 0:
            AbilityContent::Parse(*doc, "abilities.json");
            break;
        case 1:
            PerkContent::Parse(*doc, "perks.json");
            break;
        case 2:
            PickupContent::Parse(*doc, "pickups.json");
            break;
        case 3:
            LeagueContent::Parse(*doc);
            break;
        case 4:
            ZoneContent::Read(*doc);
            break;
        case 5: {
            std::vector<std::string> errors;
            FighterBody::Parse(*doc, errors);
            break;
        }
        case 6: {
            std::vector<std::string> errors;
            SoundRecipeBook::Read(*doc, "sounds/recipes/fuzz.json", errors);
            break;
        }
        case 7: {
            MusicScore score;
            std::string error;
            if (MusicScore::Read(*doc, "music/fuzz.json", score, error)) score.ToMidi();
            break;
        }
        default: {
            std::vector<std::string> errors;
            AudioManager bank;
            bank.ReadBank(*doc, errors);
            break;
        }
    }
    return 0;
}
