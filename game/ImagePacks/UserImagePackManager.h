// The image packs the player owns ("LocalUserImagePackDatas"): one record per pack, made when the pack
// is unlocked or bought and afterwards only counted or marked withdrawn. Read on first use through the
// save records' one path, saved whole after every change. Main thread only.
#pragma once

#include "game/Core/SaveRecords.h"
#include "game/Core/Singleton.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/ImagePacks/ImagePackInStoreConfig.h"
#include "game/ImagePacks/UserImagePackModel.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class UserImagePackManager : public Singleton<UserImagePackManager> {
  public:
    static constexpr const char* kSaveKey = "LocalUserImagePackDatas";

    // The live list.
    std::vector<UserImagePackModel>& ImagePackDatas();
    std::vector<UserImagePackModel> LoadUserImagePackDatas();
    bool SaveUserImagePackDatas();

    [[nodiscard]] UserImagePackModel* GetUserImagePack(const std::string& id);
    // A pack not owned yet gets its record: bought with the entry's currency and amount paid. False
    // only when the record could not be saved (it is then not in memory either).
    bool AddUserImagePackOnBuy(const ImagePackInStoreModel& entry);
    // A pack not owned yet gets its record: unlocked by a rule of that kind. False as above.
    bool AddUserImagePackOnUnlock(const ImagePackGameModel& pack, UnlockType unlockType);
    // True once saved; false when the pack is not owned or its record was not saved (put back).
    bool AddOpenTimes(const std::string& id);
    bool AddImagePackRating(const std::string& id, int rating);
    bool SetImagePackInvalid(const std::string& id, int currencyType, int currencyAmount);

    // Forgets the list in memory, so that the next use reads the store (tests).
    void ResetForTests() { datas_.Reset(); }

  private:
    friend class Singleton<UserImagePackManager>;
    UserImagePackManager() = default;

    bool Append(UserImagePackModel record);
    bool Change(const std::string& id, const std::function<void(UserImagePackModel&)>& change,
                const char* what);

    CachedSaveRecord<std::vector<UserImagePackModel>> datas_;
};

}  // namespace game
