// The application configuration the configuration service answers with: the product record that names
// the media service and the meta file.
#pragma once

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct ProductInfo {
    std::string Name;  // sent by the media client as its "Product" header
    std::string Version;
    std::string Domain;     // base URL of the media service
    std::string AccessKey;  // a secret: never logged
    std::string MetaUrl;
};
ENGINE_JSON_RECORD(ProductInfo, Name, Version, Domain, AccessKey, MetaUrl)

struct AppConfiguration {
    ProductInfo Product;
};
ENGINE_JSON_RECORD(AppConfiguration, Product)

}  // namespace game
