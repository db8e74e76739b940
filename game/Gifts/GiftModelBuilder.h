// Builds the four stage models of a gift from its table entry: the same silhouette at every stage,
// each richer than the last (stage 1 adds trim, stage 2 turns it gold, stage 3 adds gems and
// sparkles). Sub-mesh 0 is the glossy body (vertex colours; a vertex alpha below 1 marks gold), sub-mesh
// 1 the gems. All four fit one unit cube around the origin, placed alike.
#pragma once

#include "game/Gifts/GiftModelTable.h"

#include "engine/render/Mesh.h"

#include <array>
#include <memory>

namespace game {

class GiftModelBuilder {
  public:
    static constexpr int kStageCount = 4;
    static std::array<std::shared_ptr<engine::Mesh>, kStageCount> Build(const GiftModelSpec& spec);
};

}  // namespace game
