// Floating images of a win screen: one spawns now and then every `maoCreateDuration` seconds, drifts
// from the "start" line to the "end" line and goes away on arrival. Disabling removes what it made and
// stops only its own tweens.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EffectWinMao : public engine::ComponentBase<EffectWinMao> {
  public:
    float maoDuration = 15;
    float maoCreateDuration = 2;
    std::vector<engine::Ref<engine::GameObject>> maoImageTemplates;
    engine::Ref<engine::Transform> maoImageContainer;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;

    // Spawns one drifting image now.
    void Spawn();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ScheduleNext();
    engine::Tween spawner_;
};

}  // namespace game
