// An older in-level star bar: the four combo-level stars, the star flash and a single glow pulse, with
// a marker riding the fill, but no experience of its own. Kept for scenes that hold it; what runs of it
// without a caller is its per-frame marker.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <array>
#include <utility>

namespace game {

class StarProgressbar : public engine::ComponentBase<StarProgressbar> {
  public:
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> starHLEffectImage;
    engine::Ref<engine::GameObject> starHandle;
    std::array<engine::Ref<engine::GameObject>, 4> comboLevelStars;
    // Mirrors the fill; its UI effect carries the glow.
    engine::Ref<engine::Slider> scrollbar;
    engine::Ref<engine::GameObject> nowstar;
    int WaitForStarFlyTime = 2600;
    engine::Tween starTweener;
    engine::Tween barTweener;
    bool isBarHighlight = false;

    // A combo and the user action of the elimination; no experience, the fill stays.
    void EliminateEvent(int id, int count);
    // WaitForStarFlyTime ms of game time, then UpdateStar.
    engine::Task<void> UpdateUI();
    void UpdateStar();
    // Shows the star of the combo count's level; (whether that star exists, the level).
    std::pair<bool, int> panduan(int id);
    void OnStarEffectAttracted();

    // The combo level of a combo count: above 8, 5 and 2 give 3, 2 and 1.
    [[nodiscard]] static int ComboLevelOf(int comboCount);
    // The star sound's volume scale: 0.9, 0.85, 0.8 or 0.75.
    [[nodiscard]] static float StarVolumeScale(int comboCount);
    [[nodiscard]] float GlowValue() const;

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Task<void> GlowPulse();
    void SetGlow(float value);
};

}  // namespace game
