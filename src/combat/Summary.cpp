/*
 * Builds kill feed rows from a template and keeps them as children of its own object. The child
 * order is the sole record of the feed: a new row goes to the front, and listing walks the
 * children from there. Rows remove themselves, so no list of them has to be kept in step.
 */
#include "combat/Summary.h"

#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vd {

SummaryRow* Summary::AddRow(const PlayerInfo& who, const PlayerInfo& whom) {
    GameObject* object = Templates::Instantiate(rowTemplate, &transform());
    if (!object) return nullptr;
    object->transform().SetSiblingIndex(0);
    SummaryRow* row = object->GetComponent<SummaryRow>();
    if (row) row->SetData(who, whom);
    return row;
}

std::vector<SummaryRow*> Summary::Rows() const {
    std::vector<SummaryRow*> rows;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        // A row that has finished fading can still be among the children while its destruction is
        // pending.
        if (object.isDestroyPending()) continue;
        if (SummaryRow* row = object.GetComponent<SummaryRow>()) rows.push_back(row);
    }
    return rows;
}

}  // namespace vd
