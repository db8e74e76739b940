// A boosted score's popup: "+N" with a round "×M" stamp beside it that slams down just after the number
// pops in; the whole rises and fades and is gone 1.15 s after it was played. The stamp's disc and its
// cross are this graphic's own mesh; the number and the multiplier's digits are its two labels.
#pragma once

#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class LuckyStarScorePopup : public engine::ComponentBase<LuckyStarScorePopup, engine::Graphic> {
  public:
    static constexpr float Lifetime = 1.15f;
    static constexpr int DiscSegments = 24;
    // Vertices of a drawn stamp: the disc's centre and rim, then the cross's two bars.
    static constexpr int StampVertices = 1 + DiscSegments + 8;

    LuckyStarScorePopup() { SetRaycastTarget(false); }

    engine::Ref<engine::Text> ScoreLabel;
    engine::Ref<engine::Text> MultiplierLabel;
    // The stamp's disc and cross colours (tinted by the graphic's colour).
    engine::Color StampColor = engine::Color::FromBytes(0xFF, 0xC2, 0x2E);
    engine::Color CrossColor = engine::Color::white();
    // How far the popup rises over its life.
    float Rise = 70;

    // The popup's look at an age (seconds since it was played).
    struct Pose {
        float scale = 0;       // of the whole popup
        float rise = 0;        // upwards from where it was played
        float alpha = 0;       // of everything
        float stampScale = 0;  // of the stamp (0: not drawn yet)
    };
    [[nodiscard]] static Pose PoseAt(float age, float rise = 70);

    // Shows "+score" and "×multiplier" (the stamp only above 1) and starts the life over.
    void Play(int score, int multiplier);
    // Advances the life by dt seconds of game time (the frame's update calls it).
    void Tick(float dt);
    [[nodiscard]] bool playing() const { return playing_; }
    [[nodiscard]] float age() const { return age_; }
    // The stamp's centre in local space.
    [[nodiscard]] glm::vec2 StampCentre() const;

  protected:
    void Update() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    void Apply();

    bool playing_ = false;
    float age_ = 0;
    int multiplier_ = 1;
    glm::vec3 restPosition_{0};
};

}  // namespace game
