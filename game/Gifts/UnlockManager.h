// The unlock rules of the common configuration ("unlockConfig"), taken from the loaded file on first use
// and kept; asked for again while the file has none. Look-ups answer the first match in file order.
#pragma once

#include "game/Core/Singleton.h"
#include "game/Gifts/UnlockModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UnlockManager : public Singleton<UnlockManager> {
  public:
    [[nodiscard]] const UnlockModel* GetUnlockConfig(int id);
    // Every rule of the type named unlockType; none when the name is no type.
    [[nodiscard]] std::optional<std::vector<UnlockModel>> GetUnlockDetail(const std::string& unlockType);
    [[nodiscard]] const UnlockModel* GetUnlockDetailByUserLevel(UnlockType unlockType, int value);
    // The whole section; none when the file has none (or is not loaded yet).
    [[nodiscard]] std::shared_ptr<const std::vector<UnlockModel>> LoadUnlockDatas();

    // Forgets the kept list, so that the next read takes the loaded file again (tests).
    void ResetForTests() { _unlockDatas.reset(); }

  private:
    friend class Singleton<UnlockManager>;
    UnlockManager() = default;

    std::shared_ptr<const std::vector<UnlockModel>> _unlockDatas;
};

}  // namespace game
