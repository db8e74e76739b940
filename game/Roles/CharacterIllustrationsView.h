// The illustrations tab of the character panel: every illustration of one role, grouped by rarity
// into the rarity groups of its scroll content, one entry per frame. A newer role or disabling stops
// an older refresh before its next entry.
#pragma once

#include "game/Roles/CharacterIllustrationView.h"
#include "game/Roles/RarityGroupListView.h"

#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class CharacterIllustrationsView
    : public engine::ComponentBase<
          CharacterIllustrationsView,
          RarityGroupListView<CharacterIllustrationItemData, CharacterIllustrationView>> {
  public:
    engine::Ref<engine::GameObject> illustrationViewTemplate;

    CharacterIllustrationsView();
    CharacterIllustrationsView(const CharacterIllustrationsView& other);

    void SetRoleId(const std::string& roleId);
    void ClearIllustrationGroups();

  protected:
    void OnDisable() override;

  private:
    engine::Task<void> SetGroupData(Rarity rarity, engine::Ref<engine::Transform> group, Items items,
                                    int version, engine::CancellationToken token) override;
    [[nodiscard]] engine::GameObject* EntryTemplate() const override {
        return illustrationViewTemplate.get();
    }
    [[nodiscard]] std::string EntryId(const CharacterIllustrationItemData& item) const override {
        return item.illustrationData->RoleIllustrationId;
    }
};

}  // namespace game
