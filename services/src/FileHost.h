// The file host: the meta files (built for this server's address when asked), the configuration
// files under /Json/<Name>/<version>.json (a versioned file when the content folder has one; a version
// the meta files announce without a file of its own is the built-in copy 0.json; any other version is
// not found), any file of the content folder under /content/, and the content packages under
// /packages/ when the settings name their folder.
#pragma once

#include "services/src/ServiceModule.h"
#include "services/src/ServicesSettings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace services {

class FileHost : public ServiceModule {
  public:
    const char* Name() const override { return "files"; }
    void Register(httplib::Server& server, const ServicesServer& host) override;

    // The file that answers /Json/<name>/<segment>, or none.
    static std::optional<std::filesystem::path> ConfigFile(const std::filesystem::path& contentDir,
                                                           const MetaSettings& meta, const std::string& name,
                                                           const std::string& segment);
    static std::string ContentTypeOf(const std::filesystem::path& file);
    // The file when it is a regular file whose real path (symbolic links followed) lies inside folder:
    // a link that leads out of the content folder is never served.
    static std::optional<std::filesystem::path> FileInside(const std::filesystem::path& folder,
                                                           const std::filesystem::path& file);
};

}  // namespace services
