// The screen identifiers: every screen and popup of a scene is one value, and a value's name is the
// name of its layer object under the scene's "Pages" object, letter for letter.
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class LAYERS : int {
    None = 0,
    GAMEWIN = 1,
    GAMEFAIL = 2,
    GAMEOVER = 3,
    StartPanel = 4,
    MYDAOJU = 5,
    MAIPAIWEI = 6,
    VIP = 7,
    PICKSHE = 8,
    BUY_PACKAGE = 9,
    ADS_PACKAGE = 10,
    PREVIEW_IMAGE = 11,
    PreviewPanel = 12,
    HEART = 13,
    GalleryTabView = 14,
    SETTING = 15,
    BUY_IMAGEPACK = 16,
    VIEW_IMAGEPACK = 17,
    GALLERY = 18,
    CONFIRMPURCHASE = 19,
    BUYIMAGEPACK_COMB = 20,
    PETSPACK = 21,
    ITMEMPACK = 22,
    TaskPanel = 23,
    PuzzlePanel = 24,
    FreeChestPanel = 25,
    StorePanel = 26,
    CHALLENGESTART = 27,
    CompletePanelReward = 28,
    COUNTDOWN = 29,
    TICKETGET = 30,
    CharMainPage = 31,
    CharMainPageNew = 32,
    RoleMainPage = 33,
    RolesMainPagePanel = 34,
    DAO = 35,
    FinallyGameoverPanel = 36,
    SureQuitPanel = 37,
    ElementPanel = 38,
    ElementUpgradePanel = 39,
    MINILOADING = 40,
    MINIRESULT = 41,
    IMGPACKS = 42,
    IMAGEPACKDETIAL = 43,
    PIGGYBANK = 44,
    NoMoreGridsGameOverPanel = 45,
    NoMoreGridsPanel = 46,
    ANNouncementPopupPanel = 47,
    ANNouncementListPanel = 48,
    GuideCompletePanel = 49,
    JIESUANER = 50,
    ElementLevelNotEnoughFail = 51,
    ElementLevelMaybeLowWarning = 52,
    GameElementOptionsView = 53,
    RolesView = 54,
    OpenBoxView = 55,
    OpenBoxAlertView = 56,
    UserProfilePanel = 57,
    BoxesShowPage = 58,
    BoxShowPage = 59,
    ToStoreAlertPanel = 60,
    PurchasePanel = 61,
    BuyPropWindowPanel = 62,
    AchievementPanel = 63,
    ShowRewardView = 64,
    ShowRewardsView = 65,
    GiftTurnRewardPanel = 66,
    LoadingView = 67,
    GameoverPanel = 68,
    BizEventEnterPanel = 69,
    BizEventPanel = 70,
    DialoguePanel = 71,
    RoleResStorePanel = 72,
    RolePhotoShowPanel = 73,
    RoleResStoreGroupMore = 74,
    RoleResStoreMorePanel = 75,
    TemporaryGemStorePanel = 76,
};

inline constexpr int kLayerCount = 77;

// The value's name ("GAMEWIN"); empty for a number that is no value.
[[nodiscard]] std::string_view LayerName(LAYERS layer);
// The value of a name, exactly as spelled; none for any other text.
[[nodiscard]] std::optional<LAYERS> LayerFromName(std::string_view name);

}  // namespace game
