// The content host's catalogues: each "catalog*.json" of the package folder is served with the size
// and MD5 of every bundle filled in from the files beside it, and "catalog*.hash" publishes the MD5
// of that served text, so the game sees a new hash whenever a catalogue or one of its bundles changes.
// The bundles themselves are plain files of the package folder, served by the file host.
#pragma once

#include "services/src/ServiceModule.h"

#include <filesystem>
#include <optional>
#include <string>

namespace services {

class ContentCatalogHost : public ServiceModule {
  public:
    const char* Name() const override { return "content-catalogs"; }
    void Register(httplib::Server& server, const ServicesServer& host) override;

    // The catalogue as served (bundle sizes and hashes filled in), or none when there is no such
    // catalogue or it is not a JSON object (logged).
    static std::optional<std::string> ServedCatalog(const std::filesystem::path& packageFolder,
                                                    const std::string& name);
};

}  // namespace services
