// The meta files "meta0.json" and "meta.json" (content variant B): one URL per configuration file on
// this server, whose last path segment is the file's version, the package URL and the reset switch.
#pragma once

#include "services/src/ServicesSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

class MetaFile {
  public:
    // (meta key, configuration name under Json/) of every configuration URL, in file order.
    static const std::vector<std::pair<std::string_view, std::string_view>>& ConfigUrls();
    // The version the meta file of a variant gives a configuration name.
    static std::string VersionOf(const MetaSettings& meta, std::string_view name, bool variantB);
    static nlohmann::json Build(const ServicesSettings& settings, const std::string& baseUrl, bool variantB);
};

}  // namespace services
