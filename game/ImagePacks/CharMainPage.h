// The character page (layer 34): the carousel of roles and themes, behind it two background pictures
// of the shown role's illustration that cross-fade on every change and drift with the carousel and the
// illustration, the role's music, three section buttons that open the information panel (illustrations,
// photos, chapter resources), and the profile panel that plays the role's standing video.
#pragma once

#include "game/Roles/CharacterMainPageItemData.h"
#include "game/Roles/CharacterPanel.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CharacterMainPageItemsView;
class ImageFrame;
class RoleShardPanel;

// A section button: toggles its section, scales up while selected.
class MainBtn : public engine::ComponentBase<MainBtn> {
  public:
    CharMainBtnType btnType = CharMainBtnType::Res;
    engine::Ref<engine::Text> typeText;
    engine::Ref<engine::Image> rarityImage;
    engine::Ref<engine::GameObject> selectImage;
    engine::Ref<engine::Button> typeBtn;
    std::function<void(CharMainBtnType, bool)> _clickCallback;

    void SetSelected(bool selected, bool notify);
    // Toggles with notification (a click).
    void SetSelect();
    // "Image/CharMainRes/BTN{0}" with the rarity's name.
    void SetRarity(game::Rarity rarity);
    void ClearTween();
    [[nodiscard]] bool selected() const { return _selected; }
    [[nodiscard]] static std::string RaritySprite(game::Rarity rarity);

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void RefreshVisuals();
    bool _selected = false;
    bool wired_ = false;
};

// Plays the role's standing video when shown: the frame slides away, waits for the video (at most
// 5 s), plays and slides back.
class CharProfilePanel : public engine::ComponentBase<CharProfilePanel> {
  public:
    static constexpr float kSlide = 800;
    static constexpr int kPrepareSeconds = 5;
    engine::Ref<game::ImageFrame> ImageFrame;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> PlayWhenPrepared(int version);
    int version_ = 0;
};

class CharMainPage : public engine::ComponentBase<CharMainPage, BaseLayer> {
  public:
    engine::Ref<engine::Image> imageBG;
    engine::Ref<engine::Image> imageBG2;
    engine::Ref<engine::Transform> imageBGGroup;
    engine::Ref<CharacterPanel> characterPanel;
    engine::Ref<engine::GameObject> illustrationPanel;
    engine::Ref<RoleShardPanel> roleShardPanel;
    std::vector<engine::Ref<MainBtn>> mainBtnList;
    CharMainBtnType currentBtnType = CharMainBtnType::None;
    float backgroundFollowSmoothSpeed = 8;
    float backgroundFollowStrength = -0.25f;
    float backgroundFollowMaxOffsetX = 80;
    std::shared_ptr<CharacterMainPageItemData> data;
    bool roleDetailShow = false;
    bool isInit = true;
    engine::Ref<engine::Image> currentImageBG;
    glm::vec2 imageBGGroupBaseAnchoredPosition{0, 0};
    glm::vec3 imageBGGroupBaseLocalPosition{0, 0, 0};
    bool hasImageBGGroupBasePosition = false;
    float targetIllustrationBackgroundSourceOffsetX = 0;
    float targetListDragBackgroundSourceOffsetX = 0;
    float targetBackgroundOffsetX = 0;
    std::shared_ptr<engine::CancellationTokenSource> _bgLoadCts;
    int bgRequestVersion = 0;
    bool _roleSelectionBound = false;

    // The carousel and the role's name over the page.
    engine::Ref<CharacterMainPageItemsView> itemsView;
    engine::Ref<engine::Text> roleNameText;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::RolesMainPagePanel; }

    void SetData(std::shared_ptr<CharacterMainPageItemData> item);
    void SetBgImage(std::string roleId, std::string illustrationId);
    void ShowInfoPanel(CharMainBtnType type);
    void HideInfoPanel();
    engine::Task<bool> LoadRolePresentation(std::string roleId, engine::Ref<engine::Image> image,
                                            std::string illustrationId, int requestVersion,
                                            engine::CancellationToken token);

    // The follow's target: clamp((illustration + list drag) x strength, -max, +max).
    [[nodiscard]] static float FollowTarget(float illustration, float listDrag, float strength, float maxOffset);
    // One frame of the follow from x toward target: the factor clamp(dt x speed, 0, 1), snapping within 0.01.
    [[nodiscard]] static float FollowStep(float x, float target, float deltaTime, float speed);

    [[nodiscard]] std::string shownRoleId() const;
    // The slot a background picture loads into.
    [[nodiscard]] static std::string BackgroundSlot(const engine::Image* image);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Task<void> RunBgImage(std::string roleId, std::string illustrationId);
    bool IsCurrent(int version, const engine::CancellationToken& token, const std::string& roleId) const;
    void OnSectionButton(CharMainBtnType type, bool selected);
    void OnIllustrationOffset(float offsetX) { targetIllustrationBackgroundSourceOffsetX = offsetX; }
    void OnListDragOffset(float offsetX) { targetListDragBackgroundSourceOffsetX = offsetX; }
    void CaptureGroupRest();
    void StopPictureTweens();
    engine::Image* FirstPicture() const;
    engine::Image* SecondPicture() const;
    bool subscribed_ = false;
};

}  // namespace game
