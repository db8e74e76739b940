/*
 * Answers lookups over the configured packs and roles from two lists that are copied out of the
 * loaded config on first use. Packs and Roles fill packs_ and roles_ through Take, and the getters
 * scan those lists from front to back, so results keep the order of the file. Most lookups hand
 * out pointers into the kept lists, which stay valid until ResetForTests drops them. While the
 * config is not ready the getters see an empty list, and a later call tries again.
 */
#include "game/ImagePacks/ImagePackGameManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <algorithm>

namespace game {

namespace {

// Packs and Roles return references, so the empty answer needs an object that outlives the call.
const std::vector<ImagePackGameModel> kNoPacks;
const std::vector<RoleOrThemeModel> kNoRoles;

// An absent value matches nothing, not even an empty wanted string.
bool Is(const std::optional<std::string>& stored, const std::string& wanted) {
    return stored && *stored == wanted;
}

// The entries of one list of the loaded file, null ones left out (the loader names them), or none
// while the file or the list is missing: then nothing is kept and the next read tries again.
template <class T, class Member>
std::optional<std::vector<T>> Take(Member member, const char* notReady, const char* empty) {
    // An exception is treated like a file that is not ready: it is logged, nothing is kept and the
    // next read tries again.
    try {
        // Holding the shared pointer keeps the loaded file alive while its entries are copied.
        std::shared_ptr<const ImagePackGameConfig> data = AppConfig::Data().ImagePackGameConfig.Data();
        if (!data || !((*data).*member)) {
            engine::Debug::LogWarning(notReady);
            return std::nullopt;
        }
        std::vector<T> list;
        for (const std::optional<T>& entry : *((*data).*member))
            if (entry) list.push_back(*entry);
        // A list that is present but empty, or holds nothing but null entries, is still returned
        // as a result. The caller keeps it, so this warning appears once and the file is not read
        // again.
        if (list.empty()) engine::Debug::LogWarning(empty);
        return list;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("加载图片包游戏配置失败：") + e.what());
        return std::nullopt;
    }
}

}  // namespace

const std::vector<ImagePackGameModel>& ImagePackGameManager::Packs() {
    if (!packs_) {
        packs_ = Take<ImagePackGameModel>(&ImagePackGameConfig::imagePackGame,
                                          "图片包游戏配置数据尚未就绪，本次空结果不会写入缓存",
                                          "图片包游戏配置数据为空，请检查配置文件");
        if (!packs_) return kNoPacks;
    }
    return *packs_;
}

const std::vector<RoleOrThemeModel>& ImagePackGameManager::Roles() {
    if (!roles_) {
        roles_ = Take<RoleOrThemeModel>(&ImagePackGameConfig::roleOrTheme,
                                        "角色或主题配置数据尚未就绪，本次空结果不会写入缓存",
                                        "角色或主题配置数据为空，请检查配置文件");
        if (!roles_) return kNoRoles;
    }
    return *roles_;
}

// Every pointer or reference into the lists handed out earlier is invalid after this.
void ImagePackGameManager::ResetForTests() {
    packs_.reset();
    roles_.reset();
}

// The first entry wins if an id occurs twice. An empty id is logged, while an unknown one gives
// null without a message.
const ImagePackGameModel* ImagePackGameManager::GetImagePackGame(const std::string& id) {
    if (id.empty()) {
        engine::Debug::LogWarning("获取图片包配置失败：ID为空");
        return nullptr;
    }
    for (const ImagePackGameModel& pack : Packs()) {
        if (Is(pack.Id, id)) return &pack;
    }
    return nullptr;
}

// Returns a copy, unlike the pointer lists below: changing it leaves the kept list alone, and it
// outlives a reset.
std::vector<ImagePackGameModel> ImagePackGameManager::GetAllImagePackGame() {
    return Packs();
}

std::vector<const ImagePackGameModel*> ImagePackGameManager::GetAllRoleOrThemeMain() {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Main) found.push_back(&pack);
    }
    return found;
}

std::vector<const ImagePackGameModel*> ImagePackGameManager::GetAllRoleOrThemeBranch() {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Branch) found.push_back(&pack);
    }
    return found;
}

// An empty id is not refused here; it matches branch packs that store an empty string, but not
// those without a role or theme.
std::vector<const ImagePackGameModel*> ImagePackGameManager::GetAllRoleOrThemeBranchByRoleOrThemeId(
    const std::string& roleOrThemeId) {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Branch && Is(pack.RoleOrThemeId, roleOrThemeId))
            found.push_back(&pack);
    }
    return found;
}

// If several main packs share the role or theme, the first in file order is returned.
const ImagePackGameModel* ImagePackGameManager::GetRoleOrThemeMainByRoleOrThemeId(
    const std::string& roleOrThemeId) {
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Main && Is(pack.RoleOrThemeId, roleOrThemeId)) return &pack;
    }
    return nullptr;
}

std::vector<const ImagePackGameModel*> ImagePackGameManager::GetImagePackGameByUnlockId(int unlockId) {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.UnlockId == unlockId) found.push_back(&pack);
    }
    return found;
}

// Looks at the rules of the chapters, where GetImagePackGameByUnlockId looks at the rule of the
// pack itself. A pack is listed once however many chapters share the rule: chapter rules 4, 4, 9
// give one entry for unlock id 4.
std::vector<const ImagePackGameModel*> ImagePackGameManager::GetImagePackGameChapterByUnlockId(int unlockId) {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        // The conditional yields a temporary vector, a copy or an empty one, and binding it to the
        // const reference keeps it alive until the end of this pass.
        const std::vector<int>& rules = pack.SubLevelUnlock ? *pack.SubLevelUnlock : std::vector<int>{};
        if (std::find(rules.begin(), rules.end(), unlockId) != rules.end()) found.push_back(&pack);
    }
    return found;
}

// Main and branch packs are both included.
std::vector<const ImagePackGameModel*> ImagePackGameManager::GetImagePackGameByRoleOrTheme(
    const std::string& roleOrThemeId) {
    std::vector<const ImagePackGameModel*> found;
    if (roleOrThemeId.empty()) {
        engine::Debug::LogWarning("获取图片包游戏配置失败：角色或主题ID为空");
        return found;
    }
    for (const ImagePackGameModel& pack : Packs()) {
        if (Is(pack.RoleOrThemeId, roleOrThemeId)) found.push_back(&pack);
    }
    return found;
}

const RoleOrThemeModel* ImagePackGameManager::GetRoleOrTheme(const std::string& id) {
    if (id.empty()) {
        engine::Debug::LogWarning("获取角色或主题配置失败：ID为空");
        return nullptr;
    }
    const std::vector<RoleOrThemeModel>& roles = Roles();
    // Separate from the miss below, so the log tells a config that is not loaded or has no roles
    // from an id that is not in it.
    if (roles.empty()) {
        engine::Debug::LogWarning("角色或主题配置数据为空，无法获取配置");
        return nullptr;
    }
    for (const RoleOrThemeModel& role : roles) {
        if (Is(role.Id, id)) return &role;
    }
    engine::Debug::LogWarning("未找到匹配的角色或主题配置，ID: " + id);
    return nullptr;
}

std::vector<const RoleOrThemeModel*> ImagePackGameManager::GetAllRoleOrTheme(PkgType pkgType) {
    std::vector<const RoleOrThemeModel*> found;
    for (const RoleOrThemeModel& role : Roles()) {
        if (role.PkgType == pkgType) found.push_back(&role);
    }
    return found;
}

// The flag is matched exactly: false returns the roles with the flag off, not the whole list.
std::vector<const RoleOrThemeModel*> ImagePackGameManager::GetAllRoleOrTheme(bool isOnlyShow) {
    std::vector<const RoleOrThemeModel*> found;
    for (const RoleOrThemeModel& role : Roles()) {
        if (role.IsOnlyShow == isOnlyShow) found.push_back(&role);
    }
    return found;
}

// A caller should ask again and not keep the reference: one taken before the config is ready
// refers to the constant empty list and never fills.
const std::vector<RoleOrThemeModel>& ImagePackGameManager::GetAllRoleOrTheme() {
    return Roles();
}

}  // namespace game
