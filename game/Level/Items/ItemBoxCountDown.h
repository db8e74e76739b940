// The item box's countdown: 3 s after an item went in, its effect goes off over the gifts of "upItems"
// (a candy's lasers, or a flight to the box and an explosion for the other kinds) and the box empties.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/Level/Director/ItemType.h"

#include "engine/async/Task.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ItemBoxCountDown : public MonoSingleton<ItemBoxCountDown> {
  public:
    static constexpr float kCountDownSeconds = 3.0f;
    static constexpr float kMoveDuration = 2.0f;

    // A countdown runs.
    bool isrun = false;

    // Starts the countdown unless one runs.
    void StartCountDown(engine::GameObject* item, ElementChainType chainKind);
    // A running countdown is left to finish: the box it empties is the one it was started for.
    void StopCountDown() {}

  private:
    engine::Task<void> CountDown(engine::Ref<engine::GameObject> item, ElementChainType chainKind);
};

}  // namespace game
