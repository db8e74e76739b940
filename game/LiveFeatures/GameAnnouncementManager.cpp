#include "game/LiveFeatures/GameAnnouncementManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/json/Json.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <exception>

namespace game {

const std::vector<GameAnnouncementManager::Announcement>& GameAnnouncementManager::GameAnnouncementDatas() {
    if (loaded_) return datas_;
    loaded_ = true;
    const auto& data = AppConfig::Data().GameCommonConfig.Data();
    if (!data || !data->announcementConfig || !data->announcementConfig->is_array()) return datas_;
    for (const auto& entry : *data->announcementConfig) {
        try {
            datas_.push_back(std::make_shared<GameAnnouncementModel>(
                engine::json::FromJsonValue<GameAnnouncementModel>(entry)));
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("[GameAnnouncementManager] skipped an announcement: ") +
                                    e.what());
        }
    }
    return datas_;
}

void GameAnnouncementManager::SetAnnouncements(std::vector<Announcement> announcements) {
    datas_ = std::move(announcements);
    loaded_ = true;
}

bool GameAnnouncementManager::AddressedTo(const GameAnnouncementModel& a, std::string_view userId) {
    return a.UserId.empty() || std::find(a.UserId.begin(), a.UserId.end(), userId) != a.UserId.end();
}

std::vector<GameAnnouncementManager::Announcement> GameAnnouncementManager::GetAllAnnouncementConfigs(
    std::string_view userId) {
    std::vector<Announcement> out;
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

GameAnnouncementManager::Announcement GameAnnouncementManager::GetAnnouncementById(
    std::string_view announcementId, std::string_view userId) {
    for (const auto& a : GetAllAnnouncementConfigs(userId))
        if (a->AnnouncementId == announcementId) return a;
    return nullptr;
}

}  // namespace game
