#include "game/ImagePacks/ImagePackGameManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

namespace game {

namespace {

const std::vector<ImagePackGameModel> kNoPacks;
const std::vector<RoleOrThemeModel> kNoRoles;

bool Is(const std::optional<std::string>& stored, const std::string& wanted) {
    return stored && *stored == wanted;
}

}  // namespace

const std::vector<ImagePackGameModel>& ImagePackGameManager::Packs() {
    if (!packSource_) {
        try {
            std::shared_ptr<const ImagePackGameConfig> data = AppConfig::Data().ImagePackGameConfig.Data();
            if (!data || !data->imagePackGame) {
                engine::Debug::LogWarning("图片包游戏配置数据尚未就绪，本次空结果不会写入缓存");
                return kNoPacks;
            }
            if (data->imagePackGame->empty())
                engine::Debug::LogWarning("图片包游戏配置数据为空，请检查配置文件");
            packSource_ = std::move(data);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("加载图片包游戏配置失败：") + e.what());
            return kNoPacks;
        }
    }
    return *packSource_->imagePackGame;
}

const std::vector<RoleOrThemeModel>& ImagePackGameManager::Roles() {
    if (!roleSource_) {
        try {
            std::shared_ptr<const ImagePackGameConfig> data = AppConfig::Data().ImagePackGameConfig.Data();
            if (!data || !data->roleOrTheme) {
                engine::Debug::LogWarning("角色或主题配置数据尚未就绪，本次空结果不会写入缓存");
                return kNoRoles;
            }
            if (data->roleOrTheme->empty())
                engine::Debug::LogWarning("角色或主题配置数据为空，请检查配置文件");
            roleSource_ = std::move(data);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("加载图片包游戏配置失败：") + e.what());
            return kNoRoles;
        }
    }
    return *roleSource_->roleOrTheme;
}

void ImagePackGameManager::ResetForTests() {
    packSource_.reset();
    roleSource_.reset();
}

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

std::vector<const ImagePackGameModel*> ImagePackGameManager::GetAllRoleOrThemeBranchByRoleOrThemeId(
    const std::string& roleOrThemeId) {
    std::vector<const ImagePackGameModel*> found;
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Branch && Is(pack.RoleOrThemeId, roleOrThemeId))
            found.push_back(&pack);
    }
    return found;
}

const ImagePackGameModel* ImagePackGameManager::GetRoleOrThemeMainByRoleOrThemeId(
    const std::string& roleOrThemeId) {
    for (const ImagePackGameModel& pack : Packs()) {
        if (pack.MainOrBranch == MainOrBranch::Main && Is(pack.RoleOrThemeId, roleOrThemeId)) return &pack;
    }
    return nullptr;
}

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

const std::vector<RoleOrThemeModel>& ImagePackGameManager::GetAllRoleOrTheme() {
    return Roles();
}

}  // namespace game
