// The small views that present one role or theme: its profile (name, age or level, description,
// rarity, favourite gifts), the favourite gifts on the level loading screen, the shared role-shard
// count and the role's heartbeat level. They belong together and share this header.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/Roles/CharacterDetailView.h"
#include "game/Roles/CharacterRarityView.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class RoleOrThemeHeartBeatLevelShowView;

// Favourite gifts in prepared child cards of the container (a card per position of CardGroupId).
class RoleOrThemeElementsShowView : public engine::ComponentBase<RoleOrThemeElementsShowView> {
  public:
    engine::Ref<engine::Transform> roleElementViewContainer;
    void InitData(const RoleOrThemeModel& role);
};

class RoleOrThemeShowView : public engine::ComponentBase<RoleOrThemeShowView> {
  public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> ageKeyText;
    engine::Ref<engine::Text> ageText;
    engine::Ref<engine::Text> descKeyText;
    engine::Ref<engine::Text> detailDescText;
    engine::Ref<engine::Text> raityText;
    engine::Ref<RoleOrThemeElementsShowView> roleOrThemeElementsShowView;
    engine::Ref<CharacterRarityView> characterRarityView;  // optional
    // The panel's rarity skin: backgrounds of the fields, effects and sparkles (optional).
    engine::Ref<CharacterDetailView> characterDetailView;
    // The heartbeat of the shown role, filled with the profile (optional).
    engine::Ref<RoleOrThemeHeartBeatLevelShowView> heartBeatLevelShowView;
    std::optional<RoleOrThemeModel> roleOrTheme;

    void SetData(const RoleOrThemeModel& role);
    void InitData();

  protected:
    void OnEnable() override;
};

// The favourite gifts of the pack about to be played, as cards made from a template.
class RoleOrThemeElementsShowViewLoadingScene
    : public engine::ComponentBase<RoleOrThemeElementsShowViewLoadingScene> {
  public:
    engine::Ref<engine::Transform> elementItemsContainer;
    engine::Ref<engine::GameObject> elementTemplate;
    void InitData(const std::vector<int>& elementIds);
};

class RoleOrThemeShowViewLoadingScene : public engine::ComponentBase<RoleOrThemeShowViewLoadingScene> {
  public:
    engine::Ref<RoleOrThemeElementsShowViewLoadingScene> roleOrThemeElementsShowViewLoadingScene;
    void InitData();

  protected:
    void OnEnable() override { InitData(); }

  private:
    void HideGifts();
};

// The shared role-shard pool's count.
class RoleOrThemeShardsShowView : public engine::ComponentBase<RoleOrThemeShardsShowView> {
  public:
    engine::Ref<engine::Text> countText;
    void InitData();

  protected:
    void OnEnable() override { InitData(); }
};

class RoleOrThemeHeartBeatLevelShowView : public engine::ComponentBase<RoleOrThemeHeartBeatLevelShowView> {
  public:
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> intimacyLevelText;
    void InitData(const std::string& roleOrThemeId);
    // experience / need; 0 when the need is not positive (no configuration yet).
    [[nodiscard]] static float Fill(int experience, int need);
};

}  // namespace game
