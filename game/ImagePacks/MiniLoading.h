// The mini loading layer (MINILOADING): deals up to twelve cards of the pictures just received, some
// marked gold, while a bar fills; when it is full it hands over to the mini result (when there is a
// package to show) and hides itself. Its inputs are the play state's received-pictures counts.
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <set>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class MiniLoading : public engine::ComponentBase<MiniLoading, BaseLayer> {
  public:
    static constexpr int kMaxCards = 12;

    std::vector<engine::Ref<engine::GameObject>> cards;
    float initScale = 0.4f;
    float scaleTime = 0.18f;
    float nextTime = 0.12f;
    engine::Ref<engine::Image> progressImage;
    static inline int cardNum = 0;
    int goldCount = 0;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::MINILOADING; }

    void Init();
    engine::Task<void> ShowCard(int num);

    // The bar's fill time for a number of cards.
    [[nodiscard]] static float FillSeconds(int num);
    // The dealt positions [first, end) for a number of cards, bounded by the cards the layer has.
    [[nodiscard]] static std::pair<int, int> CardRange(int num, int cardCount);
    // min(gold, end - first) distinct positions in [first, end), drawn with engine::Random.
    [[nodiscard]] static std::set<int> PickGold(int first, int end, int gold);
    [[nodiscard]] const std::set<int>& goldCards() const { return gold_; }

  protected:
    void OnEnable() override { Init(); }
    void OnDisable() override;

  private:
    std::set<int> gold_;
    int version_ = 0;
};

}  // namespace game
