// The announcements as the home screen and the announcement popup ask for them; an announcement is
// seen once its seen mark (a badge count under "AnnouncementViewed_" + id) is above 0.
#pragma once

#include "game/LiveFeatures/GameAnnouncementManager.h"
#include "game/UI/Layers/LAYERS.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameAnnouncementController {
  public:
    GameAnnouncementController() = delete;
    using Announcement = GameAnnouncementManager::Announcement;

    static constexpr const char* kViewedKeyPrefix = "AnnouncementViewed_";

    [[nodiscard]] static std::vector<Announcement> GetAllAnnouncementConfigs();
    // Only the announcements addressed to everyone.
    [[nodiscard]] static std::vector<Announcement> GetAnnouncementsByGroup(AnnouncementEnum groupEnum);
    [[nodiscard]] static Announcement GetAnnouncementById(std::string_view announcementId);
    [[nodiscard]] static std::vector<Announcement> GetUnviewedAnnouncementConfigs();
    [[nodiscard]] static bool HasUnviewedAnnouncement() { return !GetUnviewedAnnouncementConfigs().empty(); }
    static void UpdateAnnouncementViewed(std::string_view announcementId);
    [[nodiscard]] static LAYERS CheckAnnouncementClickJump(std::string_view announcementId);

  private:
    // The player's id, or "0" without a player record or id.
    static std::string PlayerId();
};

}  // namespace game
