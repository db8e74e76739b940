// The pager of the resource preview: a recycling list with one full-page cell per unlocked resource
// of one kind (a pack's chapter pictures, the pictures of the role's owned photo sets, the role's
// owned illustrations), opened on the tapped one.
#pragma once

#include "game/Roles/RoleDialogueScene.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

namespace game {

class RoleResCellView;

struct ResItemData {
    RoleResPreviewType PreviewType = RoleResPreviewType::ImagePack;
    std::string ImagePackGameId;
    std::string RoleId;
    std::vector<std::string> ReslockedResIds;
};

class RoleRessTabView : public engine::ComponentBase<RoleRessTabView> {
  public:
    engine::Ref<engine::RecyclingList> scroller;
    engine::Ref<RoleResCellView> cellTemplate;
    engine::Ref<RoleResCellView> cellTemplatePhoto;
    engine::Ref<RoleResCellView> cellTemplateIllustration;

    void SetData(const std::string& imagePackGameId, const std::string& roleId, int subLevel, int resIndex);
    void SetPhotoOrIllusionResId(const std::string& resId, const std::string& roleId,
                                 RoleResPreviewType previewType, const std::string& childId);
    void UpdateData();

    [[nodiscard]] int GetNumberOfCells() const;
    [[nodiscard]] float GetCellViewSize(int dataIndex) const;
    engine::GameObject* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex);

    [[nodiscard]] const ResItemData& data() const { return _data; }
    [[nodiscard]] int currentSnapIndex() const { return _currentSnapIndex; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetUpScroller();
    void AutoJumpToAfterLoad();
    void OnSnapped(engine::RecyclingList& list, int cellIndex, int dataIndex, engine::GameObject* cell);

    ResItemData _data;
    bool _loopEnabledByInspector = false;
    bool _scrollerInitialized = false;
    bool _started = false;
    RoleResPreviewType _previewType = RoleResPreviewType::ImagePack;
    int _currentSnapIndex = 0;
    int _subLevel = 0;
    int _resIndex = 0;
    std::string _resId;
    std::string _resChildId;
    bool subscribed_ = false;
};

}  // namespace game
