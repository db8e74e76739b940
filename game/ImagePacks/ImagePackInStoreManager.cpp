/*
 * Copies the entries out of the loaded configuration once and searches that copy from front to
 * back. The copy is not replaced until a reset, so the entry pointers handed out stay valid until
 * then.
 */
#include "game/ImagePacks/ImagePackInStoreManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

namespace game {

const std::vector<ImagePackInStoreModel>& ImagePackInStoreManager::ImagePackInStoreDatas() {
    static const std::vector<ImagePackInStoreModel> kNone;
    if (datas_) return *datas_;
    try {
        const ImagePackInStoreConfigurationLoader& loader = AppConfig::Data().ImagePackInStoreConfig;
        // Returns without filling the cache, so the next call asks the loader again.
        if (!loader.Data()) return kNone;
        // A file that loaded with no entries is kept as well, so its warning appears once and not
        // at each look-up.
        datas_ = loader.GetImagePackInStoreConfig();
        if (datas_->empty()) engine::Debug::LogWarning("图片包购买配置数据为空，请检查配置文件");
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("加载图片包游戏配置失败：") + e.what());
        return kNone;
    }
    return *datas_;
}

const ImagePackInStoreModel* ImagePackInStoreManager::GetImagePackInStore(const std::string& id) {
    if (id.empty()) {
        engine::Debug::LogWarning("获取图片包配置失败：ID为空");
        return nullptr;
    }
    for (const ImagePackInStoreModel& entry : ImagePackInStoreDatas())
        if (entry.Id && *entry.Id == id) return &entry;
    return nullptr;
}

std::vector<ImagePackInStoreModel> ImagePackInStoreManager::GetAllImagePackInStore() {
    return ImagePackInStoreDatas();
}

}  // namespace game
