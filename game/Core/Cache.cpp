/*
 * Resets and updates the static play state and announces two of its changes through EventManager.
 * A level start goes through InitCacheData, which clears the level's values and asks the installed
 * experience source, while home selections and the role list stay as they are. The role list is
 * rebuilt from ImagePackGameController into new items.
 */
#include "game/Core/Cache.h"

#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/CharacterMainPageItemData.h"

namespace game {

namespace {
std::function<int()> g_currentExp;
}

const char* GameZTName(GameZT status) {
    return engine::EnumName(status).data();
}

namespace {

// The level's tool and revive counters, zeroed at each level start and by a reset.
void ResetToolCounters() {
    using G = Cache::Game_cache;
    G::small_revive_prop_times_with_item = 0;
    G::small_revive_prop_times_with_coin = 0;
    G::small_revive_prop_times_with_ads = 0;
    G::small_revive_prop_times_with_vip = 0;
    G::big_revive_prop_times = 0;
    G::revoke_prop_times = 0;
    G::disturb_prop_times = 0;
}

}  // namespace

void Cache::InitCacheData() {
    using G = Game_cache;
    G::exp_in_current_level = "0";
    G::CurrentResIndex = 0;
    G::ElementExpThreshold = 0;
    ResetToolCounters();
    G::level_start_time = std::string();
    G::level_end_time = std::string();
    G::total_card_number = 0;
    G::clear_card_number = 0;
    G::is_level_pass = false;
    // By the count's rule of one more than the adverts offered, 1 means none offered yet.
    AdCountDown_temp_data::count = 1;
    G::AccumulateEliminationExp = 0;
    G::TotalResCount = 0;
    // Minus one means no index yet, unlike CurrentResIndex, which starts a level at 0.
    G::HasUnlockResIndex = -1;
    G::imgPackDatas->clear();
    G::game_status = GameZTName(GameZT::PLAY);
    // Read last, so a source that throws leaves the other values already reset.
    G::current_UserExp = g_currentExp ? g_currentExp() : 0;
}

void Cache::UpdateCacheCurrent_ImagePackGameId(std::optional<std::string> imgPackId) {
    // None and an empty string differ here, so going from the initial empty string to none is
    // stored and announced.
    if (imgPackId == Game_cache::current_ImagePackGameId) return;
    // Stored before the event, so handlers that read the cache see the new id.
    Game_cache::current_ImagePackGameId = std::move(imgPackId);
    EventManager::CurrentImgPackIdChangeEvent();
}

void Cache::UpdateCachecurrent_snap_ImgPackChapter_index(int index) {
    current_snap_ImgPackChapter_index = index;
    EventManager::CurrentImgPackChapterIndexChangeEvent();
}

void Cache::UpdateCachecurrent_snap_ImgPackChapterRes_index(int index) {
    current_snap_ImgPackChapterRes_index = index;
}

engine::Task<void> Cache::UpdateCacheRoleList() {
    // Holders of the former list keep it unchanged. The new one is in place before the controller
    // is asked, so a throw below leaves it empty or partly filled.
    roleList = std::make_shared<std::vector<std::shared_ptr<CharacterMainPageItemData>>>();
    std::vector<ImagePackGameDataUnlockInfo> entries =
        ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto item = std::make_shared<CharacterMainPageItemData>();
        const std::string roleId = entries[i].ImagePackGameModel.RoleOrThemeId.value_or("");
        item->index = static_cast<int>(i);
        item->IsSelected = false;
        // A role the player has no record of keeps the item's default here; the role model below
        // is treated the same way.
        if (const UserRoleOrThemeGameModel* owned = ImagePackGameController::GetUserRoleOrTheme(roleId))
            item->UserRoleOrThemeGameModel = *owned;
        if (const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId))
            item->RoleOrThemeModel = *role;
        // Moved last, because roleId had to be copied out of the entry first.
        item->ImagePackGameDataUnlockInfo = std::move(entries[i]);
        roleList->push_back(std::move(item));
    }
    co_return;
}

bool Cache::HasCurrentExpSource() {
    return static_cast<bool>(g_currentExp);
}

void Cache::SetCurrentExpSource(std::function<int()> source) {
    g_currentExp = std::move(source);
}

void Cache::ResetForTests() {
    current_SelectedRoleOrThemeId.clear();
    current_SelectedHomePackageId.clear();
    current_snap_ImgPack_index = 0;
    sceneName.clear();
    current_snap_ImgPackChapter_index = 0;
    current_snap_ImgPackChapterRes_index = 0;
    roleList = std::make_shared<std::vector<std::shared_ptr<CharacterMainPageItemData>>>();
    Shop_temp_data::currentStoreTab = StoreTabName::HOME;
    Shop_temp_data::groupedPhotos.clear();
    Purchase_temp_data::imgpackVedioCount = 3;
    Purchase_temp_data::imgpackResCount = 1;
    AdCountDown_temp_data::count = 1;
    using G = Game_cache;
    G::RoleId.clear();
    G::current_UserExp = 0;
    G::mode = Gamemode::Classicmode;
    G::game_status.reset();
    G::AccumulateEliminationExp = 0;
    G::NeedExp = 0;
    G::SubLevelExp = 0;
    G::ElementExpThreshold = 0;
    G::main_level = -1;
    G::sub_level = -1;
    // Back to -1, the value before any level, where InitCacheData sets 0.
    G::CurrentResIndex = -1;
    G::TotalResCount = -1;
    G::HasUnlockResIndex = -1;
    G::current_ImagePackGameId = std::string();
    G::imgPackDatas = std::make_shared<std::vector<ImgPackageItem>>();
    G::gameElementModels.clear();
    G::level_start_time.reset();
    G::level_end_time.reset();
    ResetToolCounters();
    G::is_level_pass = false;
    G::exp_in_current_level = "0";
    G::total_card_number = 0;
    G::clear_card_number = 0;
    // With the source gone, the next InitCacheData reads 0 experience.
    g_currentExp = nullptr;
}

}  // namespace game
