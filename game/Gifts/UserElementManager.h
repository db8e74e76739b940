// The player's gifts: one list saved whole under "LocalUserElementData" after every change, read on
// first use and kept for the process. At most one record per gift id.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/Gifts/ElementConfigModels.h"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class UserElementManager : public Singleton<UserElementManager> {
  public:
    using Callback = std::function<void(bool)>;
    static constexpr const char* kSaveKey = "LocalUserElementData";

    [[nodiscard]] std::optional<UserElementModel> GetUserElementConfig(int id);
    // The owned level, or 0.
    [[nodiscard]] int GetElementLevel(int id);
    // A new list of the owned gifts, highest level first, equal levels in stored order.
    [[nodiscard]] std::vector<UserElementModel> GetAllUserElementConfigs();
    // A new list of the owned gifts in stored order.
    [[nodiscard]] std::vector<UserElementModel> GetAllUnlockUserElements();
    // Appends the record and saves: true; false (with a log line) when the gift is owned already.
    void AddNewElement(const UserElementModel& model, const Callback& callback = {});
    // One level up and saved: true; false when the gift is not owned or at the top level.
    void UpgradeElement(int id, const Callback& callback = {});
    [[nodiscard]] int GetTotalElementLevel();

    // Writes the list as it is held now (the retry of a failed write).
    bool SaveUserElementDatas() { return Save(); }

    // Forgets the kept list, so that the next question reads the store again (tests).
    void ResetForTests() { _elementDatas.Reset(); }

  private:
    friend class Singleton<UserElementManager>;
    UserElementManager() = default;

    std::vector<UserElementModel>& ElementDatas();
    // Writes the whole list through the store's one path; a failed write is logged and the list stays
    // in memory for the next save.
    bool Save();

    // Read afresh for another save store (another data folder).
    CachedSaveRecord<std::vector<UserElementModel>> _elementDatas;
};

}  // namespace game
