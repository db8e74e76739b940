// The cells of the character page's carousel: the base cell holds one role's item, the page cell keeps
// its index and names itself after the role's image pack. A cell without an item reports it when a
// snap is announced.
#pragma once

#include "game/Roles/CharacterMainPageItemData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace game {

class CharMainPage;
class RoleView;

class CharacterMainPageItemCellView : public engine::ComponentBase<CharacterMainPageItemCellView> {
  public:
    std::shared_ptr<CharacterMainPageItemData> _data;
    virtual engine::Task<void> SetData(std::shared_ptr<CharacterMainPageItemData> data);
};

class CharacterMainPageItemView
    : public engine::ComponentBase<CharacterMainPageItemView, CharacterMainPageItemCellView> {
  public:
    engine::Ref<CharMainPage> charMainPage;
    // The showcase card of the page: the role's cover, avatar, name and rarity.
    engine::Ref<RoleView> roleCard;
    std::shared_ptr<CharacterMainPageItemData> itemData;
    int _index = 0;

    engine::Task<void> SetData(std::shared_ptr<CharacterMainPageItemData> data) override;
    void OnSnap(int index);
    void UpdateUI() {}
    void OnUpdateUnlockDetail(std::string /*packageId*/) {}

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

}  // namespace game
