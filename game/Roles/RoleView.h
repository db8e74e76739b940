// A role card: the role's name (with "@" for a mention), avatar, rarity frame, cover, lock and an info
// line of the caller's text, the birthday, the place and the short description. Pictures load
// asynchronously; a newer binding or disabling drops an older one's answers.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RoleView : public engine::ComponentBase<RoleView> {
  public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Image> frameImage;
    engine::Ref<engine::Image> coverImage;
    engine::Ref<engine::GameObject> lockObj;

    // The role or theme of the image-pack catalogue with that id (an unknown id shows its id alone).
    void SetId(const std::string& roleId, const std::string& otherInfo, bool isHasaite,
               bool isMainCharacterUnlock);
    void SetData(const RoleOrThemeModel* role, const std::string& otherInfo, bool isHasaite,
                 bool isMainCharacterUnlock);
    // The same card with another avatar picture (a content key).
    void SetDataWithImageKey(const RoleOrThemeModel* role, const std::string& avatarKey,
                             const std::string& otherInfo, bool isHasaite, bool isMainCharacterUnlock);

    [[nodiscard]] const std::string& roleId() const { return roleId_; }
    // The info line of a role: otherInfo, then " | " and the present parts joined by ", ".
    [[nodiscard]] static std::string InfoLine(const RoleOrThemeModel& role, const std::string& otherInfo);

  protected:
    void OnDisable() override { ++version_; }

  private:
    void Draw(const RoleOrThemeModel* role, const std::string& id,
              const std::optional<std::string>& avatarKey, const std::string& otherInfo, bool isHasaite,
              bool isMainCharacterUnlock);

    std::string roleId_;
    int version_ = 0;
};

}  // namespace game
