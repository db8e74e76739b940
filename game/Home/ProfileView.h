// The profile screen's view: the player's name with an edit-and-save control, the id with a copy
// button, the avatar and its frame. Names are shown as typed (never as markup) and are at most
// kMaxNameLength characters.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ProfileView : public engine::ComponentBase<ProfileView> {
  public:
    static constexpr int kMaxNameLength = 20;
    static constexpr const char* DefaultName = "Player000";
    static constexpr const char* DefaultId = "000000000";
    static constexpr const char* DefaultAvatar = "Image/UserProfile/Avatar/profilepicture7";
    static constexpr const char* DefaultAvatarFrame = "Image/UserProfile/AvatarFrame/AvatarFrame01";

    engine::Ref<engine::Text> userNameText;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> btnEdit, btnSave;
    engine::Ref<engine::Text> userUUIDText;
    engine::Ref<engine::Button> copyUUIDButton;
    engine::Ref<engine::Image> userAvatarImage, userAvatarBorderImage;

    void OnClickCopy();
    void OnClickEdit();
    void OnClickSave();
    [[nodiscard]] bool IsEditing() const { return editing_; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Fill();
    void SetEditMode(bool on);
    bool editing_ = false;
};

}  // namespace game
