#pragma once
// The record on every artifact card: the artifact it shows (0 on an empty equip slot), and the
// grade a draw result gave it.

#include "lobby/shell/CollectionCard.h"

class ArtifactCellScript : public engine::Component {
public:
    int ArtifactNumber = 0;
    int ArtifactTier = 0;  // set only by the draw results

    void describe(nlohmann::json& out) const override {
        collection::DescribeCard(out, "artifact", ArtifactNumber, ArtifactTier);
    }
};
