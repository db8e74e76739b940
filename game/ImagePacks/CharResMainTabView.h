// The chapter resources of the character page: a recycling list with a row per chapter of the role's
// main image pack plus two rows for chapters still to come, and in each row a strip with the chapter's
// cover and its photos and videos. Unlocked cells show their medium and open the resource preview on
// it; a row remembers where its strip was scrolled, so a recycled row view comes back to the same spot.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RecyclingList;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ImageFrame;
struct ImgPackageItem;

// One cell of a strip: 0 is the chapter's cover, i >= 1 resource i - 1.
struct DetailItemData {
    int index = 0;
    bool isUnlocked = false;  // the cell may be opened
    std::string packageId;
    int chapterIndex = 0;  // 0-based
    bool isUnlock = false;  // the chapter is unlocked
};

// One chapter row.
struct MasterItemData {
    game::Rarity rarity = game::Rarity::R;
    float normalizedScrollPosition = 0;
    std::vector<DetailItemData> childData;
    std::vector<int> childData2;
    int index = 0;  // chapter index, 0-based
    int totalResCount = 0;
    int resIndex = -1;
    bool isComplete = false;
    std::shared_ptr<UnlockDetail> unlockDetail;

    [[nodiscard]] std::string ChapterName() const { return "D. " + std::to_string(index + 1); }
    [[nodiscard]] int Type() const { return 0; }
};

// Base of the row views: holds the row's record; SetData starts the row's fill.
class CellView : public engine::ComponentBase<CellView> {
  public:
    std::shared_ptr<MasterItemData> data;
    virtual void SetData(std::shared_ptr<MasterItemData> row) { data = std::move(row); }
};

class CharResCellItem : public engine::ComponentBase<CharResCellItem> {
  public:
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Button> button;
    DetailItemData data;
    std::shared_ptr<ImgPackageItem> _imgPackageItem;

    // What a cell shows: the chapter's cover, one of its resources, or the frame's default picture.
    enum class Shows { Cover, Resource, Default };
    struct Fill {
        Shows shows = Shows::Default;
        bool lockShown = true;
    };
    [[nodiscard]] static Fill FillOf(const DetailItemData& cell);

    // True when the picture request succeeded (the default picture always does).
    engine::Task<bool> SetData(DetailItemData cell);
    void OnClick();

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    int version_ = 0;
    bool wired_ = false;
};

// The strip part shared by both row kinds.
class CharResChapterRow : public engine::ComponentBase<CharResChapterRow, CellView> {
  public:
    engine::Ref<engine::RecyclingList> detailScroller;
    engine::Ref<engine::GameObject> cellTemplate;
    engine::Ref<engine::Text> chapterNameText;
    engine::Ref<engine::Text> unlockDescText;
    engine::Ref<engine::GameObject> unlockObj;

    // Strip delegate.
    [[nodiscard]] int GetNumberOfCells() const;
    [[nodiscard]] float GetCellViewSize(int) const { return CellWidth(); }
    engine::GameObject* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex);
    // Keeps the strip's place in the row's record.
    void OnStripScrolled(engine::RecyclingList& list, glm::vec2 value, float position);

  protected:
    [[nodiscard]] virtual float CellWidth() const { return 160; }
    [[nodiscard]] virtual bool LogsFailedFill() const { return false; }
    // Becomes the strip's delegate (once) and reloads it at the row's place after one frame.
    void BindStrip();
    engine::Task<void> ReloadStripNextFrame(int version);
    int rowVersion_ = 0;

  private:
    bool stripBound_ = false;
};

class CharResCellNormalChapter : public engine::ComponentBase<CharResCellNormalChapter, CharResChapterRow> {
  public:
    static constexpr const char* kComingText = "Stay tuned for more!";

    engine::Ref<engine::Image> imageBG;
    std::shared_ptr<engine::Sprite> imageUnlockBGR, imageLockBGR, imageLockBGSR, imageUnlockBGSR,
        imageLockBGSSR, imageUnlockBGSSR;

    void SetData(std::shared_ptr<MasterItemData> row) override;
    // The row sprite of a rarity: SSR and SR have theirs, every other rarity takes the R pair.
    [[nodiscard]] std::shared_ptr<engine::Sprite> UpdateSkin(game::Rarity rarity, bool isLock) const;
};

// The second row kind: wider cells, no rarity background, the strip stays shown when locked.
class CharResCellMissionChapter : public engine::ComponentBase<CharResCellMissionChapter, CharResChapterRow> {
  public:
    void SetData(std::shared_ptr<MasterItemData> row) override;

  protected:
    [[nodiscard]] float CellWidth() const override { return 201; }
    [[nodiscard]] bool LogsFailedFill() const override { return true; }
};

class CharResMainTabView : public engine::ComponentBase<CharResMainTabView> {
  public:
    static constexpr float kRowHeight = 295;
    static constexpr const char* kNormalTemplate = "CharResCellNormalChapter";

    engine::Ref<engine::RecyclingList> scroller;
    engine::Ref<CharResCellNormalChapter> normalChapterTemplate;
    engine::Ref<CharResCellMissionChapter> missionChapterTemplate;  // no list makes one at present

    void LoadData(const ImagePackGameModel& imagePackGame, game::Rarity rarity);

    // List delegate.
    [[nodiscard]] int GetNumberOfCells() const;
    [[nodiscard]] float GetCellViewSize(int) const { return kRowHeight; }
    engine::GameObject* GetCellView(engine::RecyclingList& list, int dataIndex, int cellIndex);

    [[nodiscard]] const std::vector<std::shared_ptr<MasterItemData>>& rows() const { return _data; }
    [[nodiscard]] const std::string& packId() const { return packId_; }

    // The rows of a pack as LoadData makes them.
    [[nodiscard]] static std::vector<std::shared_ptr<MasterItemData>> MakeRows(
        const ImagePackGameModel& imagePackGame, game::Rarity rarity);

  private:
    void BindList();
    std::vector<std::shared_ptr<MasterItemData>> _data;
    std::string packId_;
    bool listBound_ = false;
};

}  // namespace game
