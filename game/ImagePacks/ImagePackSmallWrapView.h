// One role entry of the home's role pop-over: the role card, its lock badge and the selection frame
// that pulses while the entry's pack is the home's selected pack. A tap snaps the carousel to the pack;
// a tap during a role-choice lesson is recorded once the carousel has settled on that pack.
#pragma once

#include "game/ImagePacks/UserLevelDataModel.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"

#include <optional>
#include <string>

namespace game {

class ImagePackSmallWrapView : public engine::ComponentBase<ImagePackSmallWrapView> {
  public:
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseSeconds = 0.5f;

    engine::Ref<RoleView> imagePackRoleInfoView;
    engine::Ref<UnlockView> unlockView;
    engine::Ref<engine::GameObject> bgFrame;
    engine::Ref<engine::Button> button;
    std::optional<UserLevelDataModel> userLevelDataModel;
    bool selectedByLesson = false;

    void SetImagePackGameData(const UserLevelDataModel& data, int index);
    void UpdateUI() { SetSelected(_index); }
    void SetSelected(int index);
    void OnClick();
    void HandleSnap(int index);
    void RecordLessonSelection();

    [[nodiscard]] int Index() const { return _index; }
    [[nodiscard]] bool IsSelectedLook() const;
    [[nodiscard]] ShowUnlockInfo BadgeInfo() const { return badgeInfo_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int _index = 0;
    ShowUnlockInfo badgeInfo_ = ShowUnlockInfo::All;
};

}  // namespace game
