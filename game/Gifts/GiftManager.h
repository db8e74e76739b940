// The gifts' heartbeat bonus of the common configuration ("giftConfig"), taken from the loaded file on
// first use and kept; asked for again while the file has none.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/GameCommonConfigData.h"

#include <memory>
#include <vector>

namespace game {

class GiftManager : public Singleton<GiftManager> {
  public:
    // The first row of the gift, or none.
    [[nodiscard]] const GiftModel* GetGiftDetail(int giftId);
    // The whole section, or none when the file has none.
    [[nodiscard]] std::shared_ptr<const std::vector<GiftModel>> GetAllGiftConfig();

    void ResetForTests() { _giftDatas.reset(); }

  private:
    friend class Singleton<GiftManager>;
    GiftManager() = default;

    std::shared_ptr<const std::vector<GiftModel>> _giftDatas;
};

}  // namespace game
