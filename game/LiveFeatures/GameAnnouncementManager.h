// Holds the announcements of the common configuration, read on first use and kept for the run.
#pragma once

#include "game/Core/Singleton.h"
#include "game/LiveFeatures/GameAnnouncementModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameAnnouncementManager : public Singleton<GameAnnouncementManager> {
  public:
    using Announcement = std::shared_ptr<GameAnnouncementModel>;

    [[nodiscard]] const std::vector<Announcement>& GameAnnouncementDatas();
    // Those addressed to the player (an empty UserId list addresses everyone), in configuration order.
    [[nodiscard]] std::vector<Announcement> GetAllAnnouncementConfigs(std::string_view userId);
    [[nodiscard]] std::vector<Announcement> GetAnnouncementsByGroup(AnnouncementEnum groupEnum,
                                                                    std::string_view userId);
    [[nodiscard]] Announcement GetAnnouncementById(std::string_view announcementId, std::string_view userId);

    // Replaces the list (tests, and a configuration read by hand).
    void SetAnnouncements(std::vector<Announcement> announcements);

  private:
    static bool AddressedTo(const GameAnnouncementModel& a, std::string_view userId);
    bool loaded_ = false;
    std::vector<Announcement> datas_;
};

}  // namespace game
