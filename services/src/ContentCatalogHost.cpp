#include "services/src/ContentCatalogHost.h"

#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"
#include "engine/resources/ResourcePath.h"
#include "services/src/FileHost.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace services {

namespace {

// The bytes of a file of the package folder; none for a link that leads out of it.
std::optional<std::string> ReadAll(const fs::path& folder, const fs::path& name) {
    std::optional<fs::path> file = FileHost::FileInside(folder, folder / name);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string LastSegment(const std::string& location) {
    auto slash = location.find_last_of('/');
    return slash == std::string::npos ? location : location.substr(slash + 1);
}

std::optional<fs::path> PackageFolder(const ServicesServer& host) {
    const std::string& setting = host.settings().Meta.PackageFolder;
    if (setting.empty()) return std::nullopt;
    auto clean = engine::ResourcePath::Sanitize(setting);
    if (!clean) return std::nullopt;
    return host.contentDir() / *clean;
}

}  // namespace

std::optional<std::string> ContentCatalogHost::ServedCatalog(const fs::path& packageFolder,
                                                             const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos)
        return std::nullopt;
    auto text = ReadAll(packageFolder, name + ".json");
    if (!text) return std::nullopt;
    nlohmann::json catalog = nlohmann::json::parse(*text, nullptr, false);
    if (catalog.is_discarded() || !catalog.is_object()) {
        engine::Debug::LogError(fmt::format("[ContentCatalogHost] {}.json is not a JSON object", name));
        return std::nullopt;
    }
    if (auto bundles = catalog.find("bundles"); bundles != catalog.end() && bundles->is_array()) {
        for (auto& bundle : *bundles) {
            if (!bundle.is_object() || !bundle.contains("location") || !bundle["location"].is_string())
                continue;
            std::string file = LastSegment(bundle["location"].get<std::string>());
            auto bytes = file.empty() || file == ".." ? std::nullopt : ReadAll(packageFolder, file);
            if (!bytes) {
                engine::Debug::LogWarning(fmt::format(
                    "[ContentCatalogHost] {}.json names the bundle file {}, which is missing", name, file));
                continue;
            }
            bundle["size"] = bytes->size();
            bundle["hash"] = engine::Md5::HexDigest(*bytes);
        }
    }
    return catalog.dump(2);
}

void ContentCatalogHost::Register(httplib::Server& server, const ServicesServer& host) {
    server.Get(R"(/packages/(catalog[^/]*)\.(json|hash))",
               [&host](const httplib::Request& req, httplib::Response& res) {
                   auto folder = PackageFolder(host);
                   auto text = folder ? ServedCatalog(*folder, req.matches[1]) : std::nullopt;
                   if (!text) {
                       res.status = 404;
                       return;
                   }
                   if (req.matches[2] == "json")
                       res.set_content(*text, "application/json; charset=utf-8");
                   else
                       res.set_content(engine::Md5::HexDigest(*text), "text/plain; charset=utf-8");
               });
}

}  // namespace services
