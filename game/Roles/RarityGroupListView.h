// A role's list shown in the rarity groups of a scroll view's content (its RarityGroupView children),
// one entry per frame from a snapshot of the list. Every refresh carries its version and token, so a
// newer role or disabling stops an older refresh before its next entry. The list decides which
// entries a group takes and what an empty group shows; this fills and fits the groups.
#pragma once

#include "game/Roles/CharacterPhoto.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

struct RoleSO;

// Item: the list's entry record; Cell: the component of an entry's object, bound with SetData.
template <class Item, class Cell>
class RarityGroupListView : public engine::Component {
  public:
    using Items = std::vector<std::shared_ptr<Item>>;

    engine::Ref<engine::ScrollRect> scrollRect;

    [[nodiscard]] bool IsCurrentRefresh(int refreshVersion, const engine::CancellationToken& token) const;

    [[nodiscard]] const Items& data() const { return _data; }
    [[nodiscard]] const std::string& roleId() const { return _roleId; }

  protected:
    // listName: the class its log lines name; cellName: the cell every entry should carry.
    RarityGroupListView(const char* listName, const char* cellName)
        : listName_(listName), cellName_(cellName) {}
    RarityGroupListView(const RarityGroupListView& other);

    // Stops the refresh in flight and starts over for roleId with an empty list; answers the
    // role's record, null for a role the catalogue does not know.
    std::shared_ptr<RoleSO> BeginRefresh(const std::string& roleId);
    // Fills the groups from the list built since BeginRefresh.
    void StartRefresh();
    // Stops the refresh in flight and outdates it.
    void StopRefresh();

    // Fills one group (its rarity and the transform that receives its entries) from snapshot.
    virtual engine::Task<void> SetGroupData(Rarity rarity, engine::Ref<engine::Transform> group,
                                            Items snapshot, int version, engine::CancellationToken token) = 0;
    // Adds entries to group one per frame, then sizes the group's block to the grown group.
    engine::Task<void> FillGroup(engine::Ref<engine::Transform> group, Items entries,
                                 engine::CancellationToken token);

    [[nodiscard]] virtual engine::GameObject* EntryTemplate() const = 0;
    // The id an entry's object is named after.
    [[nodiscard]] virtual std::string EntryId(const Item& item) const = 0;
    // Runs right after an entry is added to its group.
    virtual void OnEntryPlaced() {}

    void OnDestroy() override;

    Items _data;
    std::string _roleId;

  private:
    engine::Task<void> RefreshGroups(Items snapshot, int version, engine::CancellationToken token);
    void CancelRefresh();

    const char* listName_;
    const char* cellName_;
    std::shared_ptr<engine::CancellationTokenSource> _refreshCts;
    int _refreshVersion = 0;
};

}  // namespace game
