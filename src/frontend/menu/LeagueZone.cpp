/*
 * Shows one zone's state on the league map and scales its marker by distance from the map's
 * centre. The state changes on request, while the scale is recomputed in every LateUpdate to
 * follow scrolling.
 */
#include "frontend/menu/LeagueZone.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frontend/menu/MenuText.h"
#include "progression/LeagueManager.h"

namespace vd {
namespace {

// Map units per page: neighbouring zones sit 0.75 from the centre, the smallest size.
constexpr float kUnitsPerPage = 0.75f;

void Shown(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

}  // namespace

void LeagueZone::UpdateState(State state) {
    Shown(active, state == State::Active);
    Shown(passed, state == State::Passed);
    Shown(locked, state == State::Locked);
    // Progress and pips describe the active zone alone, so other states leave them untouched.
    if (state != State::Active) return;
    const LeagueManager& league = LeagueManager::Instance();
    MenuText::Set(progress.get(), Format("{0} / {1}", league.BestStage(), league.TotalStages()));
    if (GameObject* pips = stages.get()) {
        int i = 0;
        // Lights a single pip: at best stage 2 the third one shows.
        for (Transform* pip : pips->transform().children()) pip->gameObject().SetActive(i++ == league.BestStage());
    }
}

void LeagueZone::LateUpdate() {
    // The zone's page (the marker's parent) is measured, so the marker's own scale never feeds back.
    const RectTransform* map = view.get();
    const Transform* page = transform().parent();
    const RectTransform* slot = page ? page->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!map || !slot) return;
    const UiRect& m = map->canvasRect();
    const float width = m.max.x - m.min.x;
    if (width <= 0.0f) return;
    const UiRect& r = slot->canvasRect();
    // Half the difference of the edge sums is the distance between centres. For a map from 0 to
    // 1000 and a page from 1000 to 2000 that is 1000, or one width, giving 0.75.
    const float x = ((r.min.x + r.max.x) - (m.min.x + m.max.x)) / 2.0f / width * kUnitsPerPage;
    const float s = std::clamp((kScaleReach - std::abs(x)) / kScaleReach, kMinScale, 1.0f);
    transform().SetLocalScale({s, s, 1.0f});
}

}  // namespace vd
