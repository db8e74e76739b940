// The names of the badges: every badge count is stored under one of these keys. Ids that may be
// absent give no key when absent; integer ids are written as their decimal digits.
#pragma once

#include "game/Gifts/FunctionEnum.h"
#include "game/LiveFeatures/UserActionsType.h"

#include "engine/json/JsonRecord.h"

#include <optional>
#include <string>

namespace game {

// Builds the text keys under which badge counts are stored and listened to, without keeping any
// state. Code that raises a badge and code that shows it meet only through equal text, so both
// should take the key from here, and changing a prefix would cut existing stored counts off from
// their badges. Overloads for text ids and integer ids spell the same key: element 5 gives
// "Element_5" either way.
class HongdianKeyController {
  public:
    HongdianKeyController() = delete;

    using Id = std::optional<std::string>;

    // The key contains the enumerator's name, not its number, so renaming an enumerator changes
    // the key while reordering the enum does not.
    [[nodiscard]] static std::string TaskTabKey(StatsWay tabName) {
        return "TaskTab_" + std::string(engine::json::EnumName(tabName));
    }
    // Unlike the builders that return Id, this one yields a string in every case: an absent id
    // gives the bare "Task_".
    [[nodiscard]] static std::string TaskKey(const Id& taskId) { return "Task_" + taskId.value_or(""); }
    [[nodiscard]] static std::string GetRewardInSignInKey(int day) {
        return "RewardSignIn_" + std::to_string(day);
    }
    [[nodiscard]] static Id GetElementKey(const Id& elementId) { return Prefixed("Element_", elementId); }
    [[nodiscard]] static std::string GetElementKey(int elementId) {
        return "Element_" + std::to_string(elementId);
    }
    [[nodiscard]] static Id GetRoleOrThemeKey(const Id& roleOrThemeId) {
        return Prefixed("RoleOrTheme_", roleOrThemeId);
    }
    [[nodiscard]] static Id GetImagePackKey(const Id& packId) { return Prefixed("ImagePackGame_", packId); }
    // Needs both ids: pack "3" and chapter "2" give "ImagePackGame_3_Chapter2", and if either is
    // absent there is no key. An id that is present but empty still counts as present.
    [[nodiscard]] static Id GetImagePackChapterKey(const Id& packId, const Id& chapterId) {
        if (!packId || !chapterId) return std::nullopt;
        return "ImagePackGame_" + *packId + "_Chapter" + *chapterId;
    }
    [[nodiscard]] static std::string GetImagePackChapterKey(const std::string& packId, int chapterId) {
        return "ImagePackGame_" + packId + "_Chapter" + std::to_string(chapterId);
    }
    [[nodiscard]] static Id GetImagePackChapterResKey(const Id& packId, const Id& chapterId,
                                                      const Id& resId) {
        if (!packId || !chapterId || !resId) return std::nullopt;
        return "ImagePackGame_" + *packId + "_Chapter" + *chapterId + "_Res" + *resId;
    }
    // Extends the chapter key, so the two cannot drift apart: pack "3", chapter 2 and resource 7
    // give "ImagePackGame_3_Chapter2_Res7", the same text as the overload above gives for "2" and
    // "7".
    [[nodiscard]] static std::string GetImagePackChapterResKey(const std::string& packId, int chapterId,
                                                               int resId) {
        return GetImagePackChapterKey(packId, chapterId) + "_Res" + std::to_string(resId);
    }
    [[nodiscard]] static std::string AlbumKey() { return "Album"; }
    [[nodiscard]] static std::string GetFunctionIconKey(FunctionEnum functionEnum) {
        return "FunctionIcon_" + std::string(engine::json::EnumName(functionEnum));
    }

  private:
    // Returning no key for an absent id keeps such items from all sharing one badge under the bare
    // prefix.
    static Id Prefixed(const char* prefix, const Id& id) {
        if (!id) return std::nullopt;
        return prefix + *id;
    }
};

}  // namespace game
