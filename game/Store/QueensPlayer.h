// The VIP screen's showcase of three framed character videos: choosing a side frame rotates the three
// so that it comes to the middle, enlarged and in colour with its video playing, the side ones grey.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec3.hpp>

#include <array>

namespace game {

class QueensPlayer : public engine::ComponentBase<QueensPlayer> {
  public:
    static constexpr float CURRENT_SCALE = 1.18f;
    static constexpr float START_SCALE = 1.1f;
    static constexpr float GRAYSCALE_INTENSITY = 0.568f;

    engine::Ref<ImageFrame> if01;
    engine::Ref<ImageFrame> if02;
    engine::Ref<ImageFrame> if03;
    std::array<glm::vec3, 3> slotLocalPositions{};
    // Slot order: 0 left, 1 middle, 2 right.
    std::array<engine::Ref<ImageFrame>, 3> frames;
    float moveDuration = 0.5f;
    bool isAnimating = false;

    void SelectFrame(ImageFrame* selected);
    void ApplyTone(ImageFrame* f, bool enable, float intensity);
    [[nodiscard]] ImageFrame* Middle() const { return frames[1].get(); }

  protected:
    void Awake() override;
};

}  // namespace game
