// A pack card with four uses: a cover card of a carousel (0), a list card with chapter strip and start
// button (1), a small card (2) and an in-level card following the chapter being played (3). No screen
// of the game hosts it yet; the card is whole for the screens that will.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/ImgPackageData.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackChapterView.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/ImagePacks/UserLevelDataModel.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Declares one pack card as a component: references to its widgets, the data it shows and a
// separate update step for each area, such as unlock state, fill, texts, skin, chapter strip and
// start button. SetImagePackGameData takes the pack's data together with its index and its use.
// The optional models start empty and unlockDetail starts null, so a freshly made card has widgets
// but no pack. Changes to the unlock state or to the current chapter item have their own entry
// points, which take a package id.
class ImagePackGameView : public engine::ComponentBase<ImagePackGameView> {
  public:
    // An unscoped enum, so its values convert to int without a cast and can be passed as whoUse or
    // compared with _whoUse directly.
    enum Use { Cover = 0, List = 1, Small = 2, InLevel = 3 };
    static constexpr float kMediaRetrySeconds = 0.5f;
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr float kBadgeSeconds = 0.5f;
    static constexpr float kUnsnappedScale = 0.8f;
    static constexpr float kSnappedCoverX = -135.9f;

    // References can be empty, so take the pointer with get() and test it before use, for this and
    // the other widget references.
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> titleText2;
    engine::Ref<engine::Text> themeText;
    engine::Ref<engine::Text> themeText2;
    engine::Ref<engine::Text> imageCountText;
    engine::Ref<engine::Text> videoCountText;
    engine::Ref<engine::Text> fillText;
    engine::Ref<engine::Text> fillText2;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::GameObject> coverImage;
    engine::Ref<engine::GameObject> unlockObj;
    engine::Ref<engine::GameObject> unlockObj2;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Image> coverDefaultImage;
    engine::Ref<engine::Image> coverBorderImage;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Image> fillBgImage;
    engine::Ref<engine::Image> fillBgImage2;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> fillImage2;
    engine::Ref<ImageFrame> avatarImage;
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::GameObject> lightEffect;
    engine::Ref<engine::Button> button;
    std::optional<ImgPackageData> packageData;
    std::optional<UserLevelDataModel> userLevelDataModel;
    std::optional<ImagePackGameModel> baseData;
    // Null is a valid state with a meaning: Unlocked() then reports true.
    std::shared_ptr<UnlockDetail> unlockDetail;
    engine::Ref<ImagePackChapterView> chapterView;
    engine::Ref<ImagePackGameStartGameBtnView> startGameBtnView;
    int _index = 0;
    bool isOnlyShowImage = false;
    // Holds a Use value as a plain int; the default 0 equals Cover.
    int _whoUse = 0;
    std::vector<int> willLoadIndex;

    void SetImagePackGameData(const ImgPackageData& data, int index, int whoUse);
    void UpdateUI();
    void UpadateUnlockUI();
    void UpdateFillUI();
    void UpdateText();
    void UpdateSkin();
    void UpdateChapterViewUI();
    void UpdateStartGameBtnViewUI();
    void InitObj();
    void InitGameView(bool isShow);
    void SetDifficultyText(const std::string& text);
    void OnClick();
    void OnSnap(int index);
    void UpdateUnlockDetail(std::string packageId);
    void OnCurrentImgPackChapterResIndexChange(std::string packageId, std::shared_ptr<ImgPackageItem> item);

    // Without a detail the card counts as unlocked, so only a present detail with IsUnlock false
    // gives false.
    [[nodiscard]] bool Unlocked() const { return !unlockDetail || unlockDetail->IsUnlock; }
    // The chapter the card's line names for its use.
    [[nodiscard]] int LineChapter() const;
    [[nodiscard]] int SkinNumber() const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The version is passed by value, so the coroutine keeps the number it was started with even
    // when mediaVersion_ changes during a wait.
    engine::Task<void> StartMediaRepeating(int version);
    void StartMedia();
    [[nodiscard]] PkgType PackType() const;

    int mediaVersion_ = 0;
};

}  // namespace game
