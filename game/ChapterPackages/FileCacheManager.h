// The media file cache: downloaded chapter pictures and videos kept in the temporary cache folder.
// At boot it only makes sure its folder exists.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include <string>

namespace game {

class FileCacheManager : public MonoSingleton<FileCacheManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* CacheFolderName = "MediaCache";

    // The first call creates the cache folder; later calls do nothing.
    void Initialize();

    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] const std::string& CacheDirectory() const { return cacheDirectory_; }

  private:
    bool initialized_ = false;
    std::string cacheDirectory_;
};

}  // namespace game
