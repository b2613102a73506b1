#pragma once
// The kill feed on the match HUD: a vertical list of rows, newest on top. Each kill that has a
// killer adds a row naming killer and victim; every row fades out on its own schedule.

#include <string>
#include <vector>

#include "combat/SummaryRow.h"
#include "engine/Component.h"

namespace vd {

class PlayerInfo;

class Summary : public Component {
public:
    std::string rowTemplate = SummaryRow::kTemplate;  // template each row is built from

    // Adds a row for `who` killing `whom` as the feed's first child; null when the row
    // template is unknown (logged).
    SummaryRow* AddRow(const PlayerInfo& who, const PlayerInfo& whom);

    // The rows shown now, top (newest) first.
    std::vector<SummaryRow*> Rows() const;
};

}  // namespace vd
