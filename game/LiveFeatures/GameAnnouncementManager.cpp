/*
 * Loads the announcement list on first use and answers filtered queries on it. Lookups by group
 * and by id both go through the per-player filter first, so neither can return an announcement
 * addressed to someone else. Results are new vectors, but their pointers share the cached models,
 * so a change made through one shows everywhere.
 */
#include "game/LiveFeatures/GameAnnouncementManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include <algorithm>

namespace game {

const std::vector<GameAnnouncementManager::Announcement>& GameAnnouncementManager::GameAnnouncementDatas() {
    if (loaded_) return datas_;
    const GameCommonConfiguratioLoader& loader = AppConfig::Data().GameCommonConfig;
    // Read only once the configuration is there; until then every lookup answers none.
    if (!loader.Data()) return datas_;
    // Set before the section is read, so a configuration without announcements is remembered as an
    // empty list and not looked up again.
    loaded_ = true;
    if (auto raw = loader.GetAnnouncementConfig()) {
        // The section stays raw in the configuration record until its feature declares it whole.
        auto list = engine::json::FromJsonValue<engine::json::LenientList<GameAnnouncementModel>>(
            *raw, loader.ConfigResourcePath() + " announcementConfig");
        for (GameAnnouncementModel& announcement : list)
            datas_.push_back(std::make_shared<GameAnnouncementModel>(std::move(announcement)));
    }
    return datas_;
}

// Setting loaded_ keeps a later query from appending the configuration's announcements to the list
// given here.
void GameAnnouncementManager::SetAnnouncements(std::vector<Announcement> announcements) {
    datas_ = std::move(announcements);
    loaded_ = true;
}

// Ids are compared as whole text: a list of "7" and "9" admits "9" but not "90".
bool GameAnnouncementManager::AddressedTo(const GameAnnouncementModel& a, std::string_view userId) {
    return a.UserId.empty() || std::find(a.UserId.begin(), a.UserId.end(), userId) != a.UserId.end();
}

std::vector<GameAnnouncementManager::Announcement> GameAnnouncementManager::GetAllAnnouncementConfigs(
    std::string_view userId) {
    std::vector<Announcement> out;
    // Null entries are dropped here, which lets the group and id lookups dereference their results
    // unchecked.
    for (const auto& a : GameAnnouncementDatas())
        if (a && AddressedTo(*a, userId)) out.push_back(a);
    return out;
}

std::vector<GameAnnouncementManager::Announcement> GameAnnouncementManager::GetAnnouncementsByGroup(
    AnnouncementEnum groupEnum, std::string_view userId) {
    std::vector<Announcement> out;
    for (const auto& a : GetAllAnnouncementConfigs(userId))
        if (a->AnnouncementEnum == groupEnum) out.push_back(a);
    return out;
}

// If an id occurs twice, the first in list order wins; without a match the result is null.
GameAnnouncementManager::Announcement GameAnnouncementManager::GetAnnouncementById(
    std::string_view announcementId, std::string_view userId) {
    for (const auto& a : GetAllAnnouncementConfigs(userId))
        if (a->AnnouncementId == announcementId) return a;
    return nullptr;
}

}  // namespace game
