// Process-wide play state that screens and the level code share without saving it: home selections,
// store and advert scratch values, and in Game_cache the level being played.
#pragma once

#include "game/ChapterPackages/ImgPackageItem.h"
#include "game/Core/GameZT.h"

#include "engine/async/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CharacterMainPageItemData;  // an entry of the character main page
struct CharacterPhoto;             // a photo of the store
struct GameElementModel;           // a gift model of the level

enum class Gamemode : int { Classicmode = 0, BlackHolemode = 1, Guide = 2 };
enum class StoreTabName : int { HOME = 0, GOLD = 1, PROPS = 2, GEMS = 3, GIFTBOX = 4 };
ENGINE_ENUM(StoreTabName, HOME, GOLD, PROPS, GEMS, GIFTBOX)

// The name of a level status ("FAIL"), as Game_cache::game_status holds it.
[[nodiscard]] const char* GameZTName(GameZT status);

class Cache {
  public:
    Cache() = delete;

    static inline std::string current_SelectedRoleOrThemeId;
    static inline std::string current_SelectedHomePackageId;
    static inline int current_snap_ImgPack_index = 0;
    // The scene the challenge entry heads for through the loading screen.
    static inline std::string sceneName;
    static inline int current_snap_ImgPackChapter_index = 0;
    static inline int current_snap_ImgPackChapterRes_index = 0;
    static inline std::shared_ptr<std::vector<std::shared_ptr<CharacterMainPageItemData>>> roleList =
        std::make_shared<std::vector<std::shared_ptr<CharacterMainPageItemData>>>();

    struct Shop_temp_data {
        static inline StoreTabName currentStoreTab = StoreTabName::HOME;
        // The photo store's last refresh: one shared record per photo, which its groups refer to.
        static inline std::vector<std::shared_ptr<CharacterPhoto>> groupedPhotos;
    };

    struct Purchase_temp_data {
        static inline int imgpackVedioCount = 3;
        static inline int imgpackResCount = 1;
    };

    struct AdCountDown_temp_data {
        // One more than the countdown adverts offered in the current level.
        static inline int count = 1;
    };

    struct Game_cache {
        static inline std::string RoleId;
        static inline int current_UserExp = 0;
        static inline Gamemode mode = Gamemode::Classicmode;
        static inline std::optional<std::string> game_status;
        static inline int AccumulateEliminationExp = 0;
        static inline int NeedExp = 0;
        static inline int SubLevelExp = 0;
        static inline int ElementExpThreshold = 0;
        static inline int main_level = -1;
        static inline int sub_level = -1;
        static inline int CurrentResIndex = -1;
        static inline int TotalResCount = -1;
        static inline int HasUnlockResIndex = -1;
        static inline std::optional<std::string> current_ImagePackGameId = std::string();
        // Holders keep this list object: a level start empties it in place.
        static inline std::shared_ptr<std::vector<ImgPackageItem>> imgPackDatas =
            std::make_shared<std::vector<ImgPackageItem>>();
        static inline std::vector<std::shared_ptr<GameElementModel>> gameElementModels;
        static inline std::optional<std::string> level_start_time;
        static inline std::optional<std::string> level_end_time;
        static inline int small_revive_prop_times_with_item = 0;
        static inline int small_revive_prop_times_with_coin = 0;
        static inline int small_revive_prop_times_with_ads = 0;
        static inline int small_revive_prop_times_with_vip = 0;
        static inline int big_revive_prop_times = 0;
        static inline int revoke_prop_times = 0;
        static inline int disturb_prop_times = 0;
        static inline bool is_level_pass = false;
        static inline std::string exp_in_current_level = "0";
        static inline int total_card_number = 0;
        static inline int clear_card_number = 0;
    };

    // The per-level reset at every level start.
    static void InitCacheData();
    // Stores the id and announces it only when it differs from the current one (two nones are equal).
    static void UpdateCacheCurrent_ImagePackGameId(std::optional<std::string> imgPackId);
    // Stores the index and announces it every time.
    static void UpdateCachecurrent_snap_ImgPackChapter_index(int index);
    static void UpdateCachecurrent_snap_ImgPackChapterRes_index(int index);
    // Replaces roleList with a new list: one item per main pack of every role or theme in unlock order,
    // locked roles included. Completes at once; a failure faults the task.
    static engine::Task<void> UpdateCacheRoleList();

    // The player's total experience, read at every level start; the player level installs it
    // (0 until then).
    static void SetCurrentExpSource(std::function<int()> source);
    [[nodiscard]] static bool HasCurrentExpSource();

    // Every member back to its value at application start (tests).
    static void ResetForTests();
};

}  // namespace game
