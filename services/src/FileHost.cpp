#include "services/src/FileHost.h"

#include "engine/log/Debug.h"
#include "engine/resources/ResourcePath.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace services {

namespace {

// One path segment that cannot leave its folder.
bool SafeSegment(const std::string& s) {
    return !s.empty() && s != "." && s != ".." &&
           s.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void SendFile(httplib::Response& res, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Debug::LogError(fmt::format("[FileHost] Cannot read {}", file.string()));
        res.status = 500;
        return;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    res.set_content(std::move(bytes), FileHost::ContentTypeOf(file).c_str());
}

}  // namespace

std::string FileHost::ContentTypeOf(const fs::path& file) {
    std::string ext = engine::ResourcePath::Extension(file.filename().string());
    if (ext == "json") return "application/json; charset=utf-8";
    if (ext == "txt") return "text/plain; charset=utf-8";
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "mp4") return "video/mp4";
    return "application/octet-stream";
}

std::optional<fs::path> FileHost::FileInside(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    fs::path root = fs::canonical(folder, ec);
    if (ec) return std::nullopt;
    fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) {
        engine::Debug::LogWarning(
            fmt::format("[FileHost] Refused {}: it leads out of the content folder", file.string()));
        return std::nullopt;
    }
    return real;
}

std::optional<fs::path> FileHost::ConfigFile(const fs::path& contentDir, const MetaSettings& meta,
                                             const std::string& name, const std::string& segment) {
    if (!SafeSegment(name) || !SafeSegment(segment)) return std::nullopt;
    fs::path folder = contentDir / "Json" / name;
    std::string version = segment.ends_with(".json") ? segment.substr(0, segment.size() - 5) : segment;
    for (const fs::path& candidate : {folder / (version + ".json"), folder / segment}) {
        if (auto file = FileInside(contentDir, candidate)) return file;
    }
    // A version the meta files announce is published even without a file of its own: the built-in copy.
    // Any other version does not exist here, and the game must not take the built-in copy for it.
    const bool announced =
        version == MetaFile::VersionOf(meta, name, false) || version == MetaFile::VersionOf(meta, name, true);
    if (announced) return FileInside(contentDir, folder / "0.json");
    return std::nullopt;
}

void FileHost::Register(httplib::Server& server, const ServicesServer& host) {
    for (bool variantB : {false, true}) {
        server.Get(variantB ? "/meta.json" : "/meta0.json",
                   [&host, variantB](const httplib::Request&, httplib::Response& res) {
                       res.set_content(MetaFile::Build(host.settings(), host.BaseUrl(), variantB).dump(),
                                       "application/json; charset=utf-8");
                   });
    }
    server.Get(R"(/Json/([^/]+)/([^/]+))", [&host](const httplib::Request& req, httplib::Response& res) {
        auto file = ConfigFile(host.contentDir(), host.settings().Meta, req.matches[1], req.matches[2]);
        if (!file) {
            res.status = 404;
            return;
        }
        SendFile(res, *file);
    });
    server.Get(R"(/content/(.+))", [&host](const httplib::Request& req, httplib::Response& res) {
        auto clean = engine::ResourcePath::Sanitize(std::string(req.matches[1]));
        if (!clean) {
            engine::Debug::LogWarning(fmt::format("[FileHost] Refused path {}", req.path));
            res.status = 404;
            return;
        }
        auto file = FileInside(host.contentDir(), host.contentDir() / *clean);
        if (!file) {
            res.status = 404;
            return;
        }
        SendFile(res, *file);
    });
    if (!host.settings().Meta.PackageFolder.empty()) {
        server.Get(R"(/packages/([^/]+))", [&host](const httplib::Request& req, httplib::Response& res) {
            std::string name = req.matches[1];
            auto folder = engine::ResourcePath::Sanitize(host.settings().Meta.PackageFolder);
            auto file = folder && SafeSegment(name)
                            ? FileInside(host.contentDir(), host.contentDir() / *folder / name)
                            : std::nullopt;
            if (!file) {
                res.status = 404;
                return;
            }
            SendFile(res, *file);
        });
    }
}

}  // namespace services
