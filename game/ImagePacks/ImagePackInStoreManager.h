// The store's price list of image packs, taken from the loaded file on the first look-up after it
// loaded and kept from then on.
#pragma once

#include "game/Core/Singleton.h"
#include "game/ImagePacks/ImagePackInStoreConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

class ImagePackInStoreManager : public Singleton<ImagePackInStoreManager> {
  public:
    // Empty while the file has not loaded; that answer is not kept.
    const std::vector<ImagePackInStoreModel>& ImagePackInStoreDatas();
    // The first entry with that id; none for an empty id (with a warning) or no entry.
    [[nodiscard]] const ImagePackInStoreModel* GetImagePackInStore(const std::string& id);
    [[nodiscard]] std::vector<ImagePackInStoreModel> GetAllImagePackInStore();

    void ResetForTests() { datas_.reset(); }

  private:
    friend class Singleton<ImagePackInStoreManager>;
    ImagePackInStoreManager() = default;

    std::optional<std::vector<ImagePackInStoreModel>> datas_;
};

}  // namespace game
