// Draws a 2D skeleton inside a canvas: the skeleton's origin is the rectangle's pivot, one unit is one
// canvas unit, slots are drawn in order (a run of attachments on one texture is one mesh). It plays
// its animation state every frame on game time (or unscaled time) and rebuilds its mesh. Works the
// same under the null renderer. Event and completion listeners added to the graphic follow it across
// Initialize, which makes a new skeleton and state.
#pragma once

#include "engine/anim2d/AnimationState.h"
#include "engine/anim2d/Skeleton.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>

namespace engine {

class SkeletonGraphic : public ComponentBase<SkeletonGraphic, Graphic> {
  public:
    SkeletonGraphic();
    SkeletonGraphic(const SkeletonGraphic& other);

    // The skeleton drawn; Initialize makes its instance.
    std::shared_ptr<const SkeletonData> skeletonData;
    std::string initialSkinName;  // empty: the default skin
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    bool unscaledTime = false;
    // Several textures become several meshes; kept for callers that ask for it.
    bool allowMultipleCanvasRenderers = true;

    // Makes the skeleton and the animation state from skeletonData (again with overwrite): the skin
    // set, the setup pose, the starting animation applied. Without data both are null.
    void Initialize(bool overwrite);
    [[nodiscard]] bool IsValid() const { return skeleton_ && state_; }
    engine::Skeleton* skeleton() const { return skeleton_.get(); }
    engine::AnimationState* animationState() const { return state_.get(); }

    // Plays the state by `delta` seconds (scaled by timeScale), poses the skeleton and redraws.
    void Advance(float delta);
    // Advance by 0: the current pose, skin and attachments show in this frame.
    void RefreshPose() { Advance(0); }
    // The mesh is built again from the current pose.
    void MarkMaterialDirty() { SetVerticesDirty(); }

    AnimListeners<TrackEntry&> Complete;
    AnimListeners<TrackEntry&, const AnimationEvent&> Event;

  protected:
    void Awake() override;
    void Update() override;
    void RebuildMeshes() override;

  private:
    std::unique_ptr<engine::Skeleton> skeleton_;
    std::unique_ptr<engine::AnimationState> state_;
};

}  // namespace engine
