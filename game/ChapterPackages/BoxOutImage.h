// A self-running box reveal: the box shakes ever faster, lights up and opens (by itself after about two
// seconds of shaking, or at once when tapped), throws its pictures out in a circle, gathers them in the
// middle and lays them out in a grid. It starts whenever its object is enabled; once opened it never
// opens again.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class BoxOutImage : public engine::ComponentBase<BoxOutImage> {
  public:
    engine::Ref<engine::GameObject> boxObject;
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> openImageSp;
    engine::Ref<engine::Image> lightImageback, lightImageFront;
    engine::Ref<engine::ParticleSystem> particleEffect;
    std::string spawnTemplate;  // the card template; its child "Image Frame" shows the picture
    std::vector<std::optional<ImgPackageItem>> imgPackageItems;
    float flyOutDistance = 150;
    float flyOutDuration = 0.5f;
    float spawnInterval = 0.2f;
    float moveToCenterDuration = 0.5f;
    float moveToCenterInterval = 0.3f;
    engine::Ref<engine::RectTransform> imagesObj;
    int itemsPerRow = 4;
    float itemSpacing = 80;
    float moveToDisplayDuration = 0.5f;
    float moveToDisplayInterval = 0.1f;
    engine::Ref<engine::Button> boxButton;
    glm::vec3 originalPosition{0};
    bool hasTriggeredLightEffect = false;
    engine::Tween jitterTween;
    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    float initialJitterInterval = 0.4f;
    float minJitterInterval = 0.04f;
    float intervalDecrement = 0.04f;
    float autoTriggerLightEffectTime = 2;  // 0 or less: only a tap opens the box
    float currentJitterInterval = 0.4f;
    float lightImageTargetScale = 1.5f;
    float lightImageScaleDuration = 1;
    float lightImageFadeOutDuration = 0.5f;

    // Takes effect at the next throw-out.
    void SetImagePackageItems(std::vector<std::optional<ImgPackageItem>> items) {
        imgPackageItems = std::move(items);
    }
    void OnBoxClicked();

    // Shakes made since creation, and whether the reveal has laid its cards out.
    [[nodiscard]] int shakeCount() const { return shakes_; }
    [[nodiscard]] bool revealed() const { return revealed_; }
    // Where card i of n ends in the grid, for cells of `cell` size.
    [[nodiscard]] glm::vec2 GridPosition(int i, int n, glm::vec2 cell) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> ShakeLoop(int run);
    void ShakeOnce();
    void StartLightUp();
    void OnLightUpDone();
    engine::Task<void> Reveal(int run);
    engine::Transform* Box() const;

    int run_ = 0;       // bumped when disabled: the loop and the reveal end at their next wait
    int shakeRun_ = 0;  // bumped when the box opens: the shaking loop ends
    int shakes_ = 0;
    bool revealed_ = false;
};

}  // namespace game
