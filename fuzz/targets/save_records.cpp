// The save path: whatever bytes stand in the save folder under a record's key, reading it as its owner
// does (SaveRecords for the features' lists, DataStorage for the two versioned records) never crashes
// and never loses the bytes: a record that is read writes out as text that reads back the same, and a
// record that cannot be used is kept aside byte for byte before anything writes its key.
//
// Input: one byte choosing the record kind, then the stored bytes.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "game/Core/DataStorage.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerData.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/SaveRecords.h"
#include "game/Core/Utils.h"
#include "game/Economy/UserAssetsModels.h"
#include "game/Economy/UserOpenBoxModel.h"
#include "game/Gifts/ElementConfigModels.h"
#include "game/Gifts/UserLevelModels.h"
#include "game/ImagePacks/LocalHeartbeatLevelManager.h"
#include "game/ImagePacks/UserImagePackGameModels.h"
#include "game/ImagePacks/UserImagePackModel.h"
#include "game/Level/Director/LevelPayDue.h"
#include "game/LiveFeatures/BizEventEnterSO.h"
#include "game/LiveFeatures/PuzzleData.h"
#include "game/LiveFeatures/UserActionsModel.h"
#include "game/LiveFeatures/UserActivityModel.h"
#include "game/LiveFeatures/UserBizEventModel.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"
#include "game/LiveFeatures/UserSignInManager.h"
#include "game/Store/RewardedAdGrants.h"
#include "game/Store/ShopManager.h"

#include "engine/storage/Storage.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::LocalKeyData;
using game::SaveRecords;
using game::StorageType;
using game::Utils;
using Keys = game::LocalUserSGFKey;

engine::SaveGameStore& Store() {
    return engine::Storage::SaveGames();
}

// Every run starts from an empty save folder.
void ClearStore() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Store().folder(), ec)) fs::remove_all(entry.path(), ec);
}

// Whether a copy kept aside holds the bytes.
bool BytesAside(const std::string& key, const std::string& bytes) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Store().folder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(key + ".corrupt-")) continue;
        const engine::SaveGameRead aside = Store().Read(name);
        if (aside.state == engine::SaveGameRead::State::Text && aside.text == bytes) return true;
    }
    return false;
}

// Whether the bytes are still somewhere in the folder: under the key, or in a copy kept aside.
bool BytesKept(const std::string& key, const std::string& bytes) {
    const engine::SaveGameRead now = Store().Read(key);
    return (now.state == engine::SaveGameRead::State::Text && now.text == bytes) || BytesAside(key, bytes);
}

// A list record or a plain record of the features: Load, and what it gives must survive a save.
template <class T>
void CheckRecord(const char* key, const std::string& bytes) {
    std::string problem;
    const std::optional<T> loaded = SaveRecords::Load<T>(key, &problem);
    FUZZ_CHECK(BytesKept(key, bytes), "{}: {} stored bytes are gone after a read", key, bytes.size());
    FUZZ_CHECK(!SaveRecords::IsProtected(StorageType::SaveStore, key),
               "{}: the key is protected on a healthy folder", key);
    if (!loaded) {
        // "null" reads as no record; anything else that gives none is a problem, kept aside.
        if (!problem.empty())
            FUZZ_CHECK(BytesAside(key, bytes), "{}: unusable ({}), yet not kept aside", key, problem);
        return;
    }
    FUZZ_CHECK(problem.empty(), "{}: read, yet a problem was given: {}", key, problem);
    const std::string text = Utils::ToJson(*loaded);
    FUZZ_CHECK(!text.empty(), "{}: a record that was read cannot be written", key);
    FUZZ_CHECK(SaveRecords::Save(key, *loaded), "{}: a record that was read cannot be saved", key);
    std::string again;
    const std::optional<T> back = SaveRecords::Load<T>(key, &again);
    FUZZ_CHECK(back.has_value() && again.empty(), "{}: the saved record '{}' does not read back: {}", key,
               text.substr(0, 200), again);
    FUZZ_CHECK(Utils::ToJson(*back) == text, "{}: '{}' reads back as '{}'", key, text.substr(0, 200),
               Utils::ToJson(*back).substr(0, 200));
}

// The versioned records: a fresh record takes the place of an unusable one only once it is kept aside.
template <class T>
void CheckVersioned(const char* key, const std::string& bytes) {
    std::shared_ptr<T> loaded;
    try {
        loaded = game::DataStorage<T>::Load(StorageType::SaveStore, key);
    } catch (const game::DataStorageLoadException&) {
    }
    if (!loaded) {
        FUZZ_CHECK(BytesKept(key, bytes), "{}: {} stored bytes are gone after a read", key, bytes.size());
        return;
    }
    const std::string text = Utils::ToJson(*loaded);
    // An older version is migrated and saved over its key; anything else that gives a fresh record is
    // kept aside first.
    const std::optional<std::string> now = Store().ReadText(key);
    FUZZ_CHECK(BytesKept(key, bytes) || (now && *now == text), "{}: {} stored bytes are gone after a read",
               key, bytes.size());
    FUZZ_CHECK(!text.empty(), "{}: a record that was read cannot be written", key);
    const auto back = Utils::ParseAs1<T>(text);
    FUZZ_CHECK(back && Utils::ToJson(*back) == text, "{}: '{}' does not read back as written", key,
               text.substr(0, 200));
}

template <class T>
using List = std::vector<T>;
template <class T>
using SharedList = std::vector<std::shared_ptr<T>>;

struct Kind {
    const char* key;
    void (*check)(const char* key, const std::string& bytes);
};

const Kind kKinds[] = {
    {Keys::LocalUserImagePackGameDatas_SGFkey, &CheckRecord<List<game::UserImagePackGameModel>>},
    {Keys::LocalUserImagePackGameCharacterIllustrationDatas_SGFkey,
     &CheckRecord<List<game::UserImagePackGameCharacterIllustrationModel>>},
    {Keys::LocalUserElementData_SGFkey, &CheckRecord<List<game::UserElementModel>>},
    {Keys::LocalUserLevelDatas_SGFkey, &CheckRecord<game::LocalUserLevelModel>},
    {Keys::LocalUserActivityDatas_SGFkey, &CheckRecord<SharedList<game::UserActivitySO>>},
    {Keys::LocalUserBizEventDatas_SGFkey, &CheckRecord<SharedList<game::UserBizEventModel>>},
    {Keys::LocalUserBizEventEnterDatas_SGFkey, &CheckRecord<SharedList<game::UserBizEventEnterModel>>},
    {Keys::LocalUserImagePackDatas_SGFkey, &CheckRecord<List<game::UserImagePackModel>>},
    {Keys::LocalUserActionsDatas_SGFkey, &CheckRecord<List<game::UserActionsModel>>},
    {Keys::LocalUserSignInDatas_SGFkey, &CheckRecord<game::UserSignInModel>},
    {Keys::LocalUserHeartbeatLevelDatas_SGFkey, &CheckRecord<List<game::LocalHeartbeatLevelModel>>},
    {Keys::LocalUserAssetsRoleShardsDatas_SGFkey, &CheckRecord<List<game::UserAssetsRoleShardsModel>>},
    {Keys::LocalUserAssetsItemDatas_SGFkey, &CheckRecord<List<game::UserAssetsPropModel>>},
    {Keys::LocalUserAssetsServiceDatas_SGFkey, &CheckRecord<List<game::UserAssetsServiceModel>>},
    {Keys::LocalUserCurrencyDatas_SGFkey, &CheckRecord<List<game::UserAssetsCurrencyModel>>},
    {Keys::LocalUserPrivilegeDatas_SGFkey, &CheckRecord<List<game::UserAssetsPrivilegeModel>>},
    {Keys::LocalUserEnergyDatas_SGFkey, &CheckRecord<game::Energy>},
    {Keys::LocalUserOpenBoxDatas_SGFkey, &CheckRecord<List<game::UserOpenBoxModel>>},
    {Keys::LocalUserAssetsBoxDatas_SGFkey, &CheckRecord<List<game::UserAssetsBoxModel>>},
    {Keys::LocalUserRoleOrThemeGameDatas_SGFkey, &CheckRecord<List<game::UserRoleOrThemeGameModel>>},
    {Keys::LocalUserFreeCheckDatas_SGFkey, &CheckRecord<game::UserChestData>},
    {Keys::LocalUserCharacterIllustrationDatas_SGFkey,
     &CheckRecord<List<game::UserCharacterIllustrationModel>>},
    {Keys::LocalUserCharacterPhotoDatas_SGFkey, &CheckRecord<List<game::UserCharacterPhotoModel>>},
    {Keys::LocalUserLevelPayDueDatas_SGFkey, &CheckRecord<List<game::LevelPayDueModel>>},
    {Keys::LocalUserRewardedAdGrants_SGFkey, &CheckRecord<List<game::RewardedAdGrantModel>>},
    {Keys::LocalUserShopDeliveries_SGFkey, &CheckRecord<List<game::ShopDeliveryModel>>},
    {Keys::PuzzleData_SGFkey, &CheckRecord<game::PuzzleData>},
    {LocalKeyData::UserGameData, &CheckVersioned<game::PlayerGameData>},
    {LocalKeyData::UserData, &CheckVersioned<game::PlayerData>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzRuntime::Start("save_records");
    fuzzing::FuzzInput input(data, size);
    const Kind& kind = kKinds[input.Pick(std::size(kKinds))];
    const std::string bytes(input.Rest());
    ClearStore();
    Store().WriteText(kind.key, bytes);
    SaveRecords::ForgetCachedRecords();
    kind.check(kind.key, bytes);
    return 0;
}
