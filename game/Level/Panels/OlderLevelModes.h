// Components of older level modes that live only in scene data: the score counters of the boom and
// convey modes, and the find mode's item counter with its panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {
class SpriteAtlas;
}  // namespace engine

namespace game {

class Object;

// The score of a boom level: each tapped gift adds increaseScore. While enabled the level music plays.
class BoomPanel : public engine::ComponentBase<BoomPanel> {
  public:
    int score = 0;
    int increaseScore = 0;
    engine::Ref<engine::Text> scoretext;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnObjectClicked(game::Object* clicked);
    void Show();
};

// The convey mode's score: the same as the boom mode's.
class ConveryPanel : public engine::ComponentBase<ConveryPanel, BoomPanel> {};

// One item to find: its picture (by decimal id from the "FindUIAtlas" atlas) and how many are left;
// at 0 the counter gives way to the completion mark, which fills in.
class FindUIitem : public engine::ComponentBase<FindUIitem> {
  public:
    int id = 0;
    int nums = 0;
    engine::Ref<engine::Image> UIImage, completeImage;
    engine::Ref<engine::Text> numtext;

    // The atlas of the gift pictures by decimal id, built once.
    [[nodiscard]] static const engine::SpriteAtlas& FindUIAtlas();
    [[nodiscard]] bool completed() const { return completed_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnObjectClicked(game::Object* clicked);
    bool completed_ = false;
};

// The find mode's panel; it has no behaviour of its own.
class FindPanel : public engine::ComponentBase<FindPanel> {};

}  // namespace game
