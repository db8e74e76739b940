// The VIP screen's showcase of three framed character videos: choosing a side frame rotates the three
// so that it comes to the middle, enlarged and in colour with its video playing, the side ones grey.
// The screen turns it to the tier it previews (SelectVipQueen).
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

    // Brings the tier's frame to the middle: 1 if01, 3 if03, any other if02. A tier chosen while a
    // rotation runs is brought there once it ends, so the showcase always comes to the last tier chosen.
    void SelectVipQueen(int level);
    void SelectFrame(ImageFrame* selected);
    void ApplyTone(ImageFrame* f, bool enable, float intensity);
    [[nodiscard]] ImageFrame* Middle() const { return frames[1].get(); }

  protected:
    void Awake() override;

  private:
    // The frame of the last tier chosen, while it is not yet in the middle.
    engine::Ref<ImageFrame> wanted_;
};

}  // namespace game
