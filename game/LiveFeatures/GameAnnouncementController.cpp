/*
 * Answers announcement queries for the current player by joining two singletons:
 * GameAnnouncementManager supplies the announcements and HongdianManager the seen counts. It keeps
 * no state, so each call reads the player record, the list and the counts afresh.
 */
#include "game/LiveFeatures/GameAnnouncementController.h"

#include "game/Core/UserGameDataController.h"
#include "game/LiveFeatures/HongdianManager.h"

namespace game {

// With the "0" fallback, an announcement that lists particular players is found only if "0" is
// among them, while one with an empty list is still found.
std::string GameAnnouncementController::PlayerId() {
    auto user = UserGameDataController::GetUserData();
    if (!user || !user->Id || user->Id->empty()) return "0";
    return *user->Id;
}

std::vector<GameAnnouncementController::Announcement>
GameAnnouncementController::GetAllAnnouncementConfigs() {
    return GameAnnouncementManager::Instance().GetAllAnnouncementConfigs(PlayerId());
}

std::vector<GameAnnouncementController::Announcement> GameAnnouncementController::GetAnnouncementsByGroup(
    AnnouncementEnum groupEnum) {
    return GameAnnouncementManager::Instance().GetAnnouncementsByGroup(groupEnum, "");
}

GameAnnouncementController::Announcement GameAnnouncementController::GetAnnouncementById(
    std::string_view announcementId) {
    return GameAnnouncementManager::Instance().GetAnnouncementById(announcementId, PlayerId());
}

std::vector<GameAnnouncementController::Announcement>
GameAnnouncementController::GetUnviewedAnnouncementConfigs() {
    auto user = UserGameDataController::GetUserData();
    const std::string userId = user && user->Id ? *user->Id : std::string();
    std::vector<Announcement> out;
    for (const auto& a : GameAnnouncementManager::Instance().GetAllAnnouncementConfigs(userId)) {
        if (HongdianManager::Instance().GetHongdianCount(kViewedKeyPrefix + a->AnnouncementId) == 0)
            out.push_back(a);
    }
    return out;
}

// Adds one on each call, so the stored value counts showings. The unseen test only asks whether it
// is 0. Each call also saves the preferences and notifies the key's listeners.
void GameAnnouncementController::UpdateAnnouncementViewed(std::string_view announcementId) {
    HongdianManager::Instance().IncreaseHongdian(kViewedKeyPrefix + std::string(announcementId), 1);
}

// The lookup covers only announcements addressed to this player, so an unknown id and another
// player's announcement both give None, as do the kinds without a target here, such as System or
// Update.
LAYERS GameAnnouncementController::CheckAnnouncementClickJump(std::string_view announcementId) {
    Announcement a = GetAnnouncementById(announcementId);
    if (!a) return LAYERS::None;
    switch (a->AnnouncementEnum) {
        case AnnouncementEnum::Role:
            return LAYERS::RolesMainPagePanel;
        case AnnouncementEnum::Element:
            return LAYERS::ElementPanel;
        case AnnouncementEnum::Event:
            return LAYERS::IMGPACKS;
        default:
            return LAYERS::None;
    }
}

}  // namespace game
