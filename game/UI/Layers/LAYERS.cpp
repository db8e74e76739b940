/*
 * Converts screen values to names and back through one constant table. LayerName uses the value as
 * a row index, while LayerFromName searches the texts. Pages uses the first to find a layer object
 * by name, and CloseMaskLayer uses the second to learn which screen it belongs to. Nothing here
 * changes at run time, so neither function depends on an earlier call.
 */
#include "game/UI/Layers/LAYERS.h"

#include <array>
#include <utility>

namespace game {

namespace {

// Rows must stand in the order of the enum numbers, because LayerName indexes by number and
// ignores the first half of the pair: VIP is 7, so it is row 7 counting from 0. A row beyond
// kLayerCount fails to compile, but a missing one compiles and leaves a last row of None with an
// empty text. A new screen therefore takes the next number, a row at the end and a raised
// kLayerCount. The texts are compared with object names, so odd spellings such as ITMEMPACK have
// to stay as they are.
constexpr std::array<std::pair<LAYERS, std::string_view>, kLayerCount> kNames{{
    std::pair{LAYERS::None, std::string_view("None")},
    std::pair{LAYERS::GAMEWIN, std::string_view("GAMEWIN")},
    std::pair{LAYERS::GAMEFAIL, std::string_view("GAMEFAIL")},
    std::pair{LAYERS::GAMEOVER, std::string_view("GAMEOVER")},
    std::pair{LAYERS::StartPanel, std::string_view("StartPanel")},
    std::pair{LAYERS::MYDAOJU, std::string_view("MYDAOJU")},
    std::pair{LAYERS::MAIPAIWEI, std::string_view("MAIPAIWEI")},
    std::pair{LAYERS::VIP, std::string_view("VIP")},
    std::pair{LAYERS::PICKSHE, std::string_view("PICKSHE")},
    std::pair{LAYERS::BUY_PACKAGE, std::string_view("BUY_PACKAGE")},
    std::pair{LAYERS::ADS_PACKAGE, std::string_view("ADS_PACKAGE")},
    std::pair{LAYERS::PREVIEW_IMAGE, std::string_view("PREVIEW_IMAGE")},
    std::pair{LAYERS::PreviewPanel, std::string_view("PreviewPanel")},
    std::pair{LAYERS::HEART, std::string_view("HEART")},
    std::pair{LAYERS::GalleryTabView, std::string_view("GalleryTabView")},
    std::pair{LAYERS::SETTING, std::string_view("SETTING")},
    std::pair{LAYERS::BUY_IMAGEPACK, std::string_view("BUY_IMAGEPACK")},
    std::pair{LAYERS::VIEW_IMAGEPACK, std::string_view("VIEW_IMAGEPACK")},
    std::pair{LAYERS::GALLERY, std::string_view("GALLERY")},
    std::pair{LAYERS::CONFIRMPURCHASE, std::string_view("CONFIRMPURCHASE")},
    std::pair{LAYERS::BUYIMAGEPACK_COMB, std::string_view("BUYIMAGEPACK_COMB")},
    std::pair{LAYERS::PETSPACK, std::string_view("PETSPACK")},
    std::pair{LAYERS::ITMEMPACK, std::string_view("ITMEMPACK")},
    std::pair{LAYERS::TaskPanel, std::string_view("TaskPanel")},
    std::pair{LAYERS::PuzzlePanel, std::string_view("PuzzlePanel")},
    std::pair{LAYERS::FreeChestPanel, std::string_view("FreeChestPanel")},
    std::pair{LAYERS::StorePanel, std::string_view("StorePanel")},
    std::pair{LAYERS::CHALLENGESTART, std::string_view("CHALLENGESTART")},
    std::pair{LAYERS::CompletePanelReward, std::string_view("CompletePanelReward")},
    std::pair{LAYERS::COUNTDOWN, std::string_view("COUNTDOWN")},
    std::pair{LAYERS::TICKETGET, std::string_view("TICKETGET")},
    std::pair{LAYERS::CharMainPage, std::string_view("CharMainPage")},
    std::pair{LAYERS::CharMainPageNew, std::string_view("CharMainPageNew")},
    std::pair{LAYERS::RoleMainPage, std::string_view("RoleMainPage")},
    std::pair{LAYERS::RolesMainPagePanel, std::string_view("RolesMainPagePanel")},
    std::pair{LAYERS::DAO, std::string_view("DAO")},
    std::pair{LAYERS::FinallyGameoverPanel, std::string_view("FinallyGameoverPanel")},
    std::pair{LAYERS::SureQuitPanel, std::string_view("SureQuitPanel")},
    std::pair{LAYERS::ElementPanel, std::string_view("ElementPanel")},
    std::pair{LAYERS::ElementUpgradePanel, std::string_view("ElementUpgradePanel")},
    std::pair{LAYERS::MINILOADING, std::string_view("MINILOADING")},
    std::pair{LAYERS::MINIRESULT, std::string_view("MINIRESULT")},
    std::pair{LAYERS::IMGPACKS, std::string_view("IMGPACKS")},
    std::pair{LAYERS::IMAGEPACKDETIAL, std::string_view("IMAGEPACKDETIAL")},
    std::pair{LAYERS::PIGGYBANK, std::string_view("PIGGYBANK")},
    std::pair{LAYERS::NoMoreGridsGameOverPanel, std::string_view("NoMoreGridsGameOverPanel")},
    std::pair{LAYERS::NoMoreGridsPanel, std::string_view("NoMoreGridsPanel")},
    std::pair{LAYERS::ANNouncementPopupPanel, std::string_view("ANNouncementPopupPanel")},
    std::pair{LAYERS::ANNouncementListPanel, std::string_view("ANNouncementListPanel")},
    std::pair{LAYERS::GuideCompletePanel, std::string_view("GuideCompletePanel")},
    std::pair{LAYERS::JIESUANER, std::string_view("JIESUANER")},
    std::pair{LAYERS::ElementLevelNotEnoughFail, std::string_view("ElementLevelNotEnoughFail")},
    std::pair{LAYERS::ElementLevelMaybeLowWarning, std::string_view("ElementLevelMaybeLowWarning")},
    std::pair{LAYERS::GameElementOptionsView, std::string_view("GameElementOptionsView")},
    std::pair{LAYERS::RolesView, std::string_view("RolesView")},
    std::pair{LAYERS::OpenBoxView, std::string_view("OpenBoxView")},
    std::pair{LAYERS::OpenBoxAlertView, std::string_view("OpenBoxAlertView")},
    std::pair{LAYERS::UserProfilePanel, std::string_view("UserProfilePanel")},
    std::pair{LAYERS::BoxesShowPage, std::string_view("BoxesShowPage")},
    std::pair{LAYERS::BoxShowPage, std::string_view("BoxShowPage")},
    std::pair{LAYERS::ToStoreAlertPanel, std::string_view("ToStoreAlertPanel")},
    std::pair{LAYERS::PurchasePanel, std::string_view("PurchasePanel")},
    std::pair{LAYERS::BuyPropWindowPanel, std::string_view("BuyPropWindowPanel")},
    std::pair{LAYERS::AchievementPanel, std::string_view("AchievementPanel")},
    std::pair{LAYERS::ShowRewardView, std::string_view("ShowRewardView")},
    std::pair{LAYERS::ShowRewardsView, std::string_view("ShowRewardsView")},
    std::pair{LAYERS::GiftTurnRewardPanel, std::string_view("GiftTurnRewardPanel")},
    std::pair{LAYERS::LoadingView, std::string_view("LoadingView")},
    std::pair{LAYERS::GameoverPanel, std::string_view("GameoverPanel")},
    std::pair{LAYERS::BizEventEnterPanel, std::string_view("BizEventEnterPanel")},
    std::pair{LAYERS::BizEventPanel, std::string_view("BizEventPanel")},
    std::pair{LAYERS::DialoguePanel, std::string_view("DialoguePanel")},
    std::pair{LAYERS::RoleResStorePanel, std::string_view("RoleResStorePanel")},
    std::pair{LAYERS::RolePhotoShowPanel, std::string_view("RolePhotoShowPanel")},
    std::pair{LAYERS::RoleResStoreGroupMore, std::string_view("RoleResStoreGroupMore")},
    std::pair{LAYERS::RoleResStoreMorePanel, std::string_view("RoleResStoreMorePanel")},
    std::pair{LAYERS::TemporaryGemStorePanel, std::string_view("TemporaryGemStorePanel")},
}};

}  // namespace

// LAYERS::DAO, for example, becomes 35 and returns the text of row 35, "DAO". The view points at a
// string literal, so a caller may keep it for as long as the program runs.
std::string_view LayerName(LAYERS layer) {
    int index = static_cast<int>(layer);
    // The enum can hold any int through a cast, so -1 or 77 is possible and would read outside the
    // table without this test.
    if (index < 0 || index >= kLayerCount) return {};
    return kNames[index].second;
}

// Compares the whole text, case included: "GALLERY" gives value 18, "Gallery" gives nothing.
// "None" is a row too, so it returns a filled optional holding LAYERS::None, which is not the same
// as no match; Pages::Open turns that value away with a warning.
std::optional<LAYERS> LayerFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        // The texts are all different, so the first match is the only one.
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace game
