// The character page's carousel: a horizontal recycling list with one full-page cell per role or
// theme of the cached role list. It snaps to a cell, previews the role that comes to the centre once
// per drag, commits the snapped one (newest request wins, by `selectionVersion`) and tells the page how
// far the list was dragged, so that the background can follow.
#pragma once

#include "game/Roles/CharacterMainPageItemData.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIEvent.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

namespace game {

class CharacterMainPageItemCellView;

class CharacterMainPageItemsView : public engine::ComponentBase<CharacterMainPageItemsView> {
  public:
    using Items = std::vector<std::shared_ptr<CharacterMainPageItemData>>;
    static constexpr const char* CellTemplateName = "CharacterMainPageItem";

    engine::Ref<engine::RecyclingList> scroller;
    engine::Ref<CharacterMainPageItemCellView> cellTemplate;
    std::shared_ptr<Items> _data;
    bool enableDragBackgroundFollow = true;
    float dragBackgroundFollowMaxSourceOffset = 1000;
    float dragBackgroundFollowMinDelta = 0.1f;
    float snappedScrollPosition = 0;
    bool hasSnappedScrollPosition = false;
    bool hasSentDragBackgroundReset = true;
    std::shared_ptr<engine::CancellationTokenSource> lifetimeCts;
    int selectionVersion = 0;
    std::string pendingRoleOrThemeId;
    bool isDataReady = false;
    int previewedDataIndex = -1;
    bool hasPreviewedSelectionSinceCommit = false;
    engine::UIEvent<std::shared_ptr<CharacterMainPageItemData>> OnClickItemEvent;

    void GoSnapWhenClick(std::string roleIdOrThemeId, bool isInitSnap);
    void RequestSnap(const std::string& roleIdOrThemeId);
    void CommitSelection(int dataIndex, int requestVersion);
    void UpdateData(std::shared_ptr<CharacterMainPageItemData> item);
    [[nodiscard]] int FindRoleOrThemeIndex(const std::string& id) const;
    [[nodiscard]] std::optional<std::string> FindValidRoleOrThemeId(const std::string& id) const;
    void LoadData();
    void ResetDragBackgroundFollow();
    void SyncSnappedScrollPosition();

    // The list's notices.
    void OnScrollerSnapped(engine::RecyclingList& list, int cellIndex, int dataIndex,
                           engine::GameObject* cell);
    void OnScrollerScrolled(engine::RecyclingList& list, glm::vec2 scrollValue, float scrollPosition);
    void PreviewCenteredSelection(float scrollPosition);

    // Data-source operations.
    [[nodiscard]] int GetNumberOfCells() const;
    [[nodiscard]] float GetCellViewSize(int dataIndex) const;
    engine::GameObject* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex);

    // The data index a list cell shows: ((i mod n) + n) mod n.
    [[nodiscard]] static int WrapIndex(int cellIndex, int count);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetUpScroller();
    engine::Task<void> LoadDataAsync(engine::CancellationToken token);
    bool subscribedList_ = false;
};

}  // namespace game
