#include "services/src/ServicesSettings.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace services {

namespace {

void ReadString(const nlohmann::json& object, const char* key, std::string& into, const std::string& origin) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (it->is_string())
        into = it->get<std::string>();
    else if (it->is_number())
        into = it->dump();
    else
        engine::Debug::LogWarning(
            fmt::format("[ServicesSettings] {}: \"{}\" is not a text; default kept", origin, key));
}

void ReadVersions(const nlohmann::json& object, const char* key, std::map<std::string, std::string>& into,
                  const std::string& origin) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (!it->is_object()) {
        engine::Debug::LogWarning(
            fmt::format("[ServicesSettings] {}: \"{}\" is not an object; ignored", origin, key));
        return;
    }
    for (const auto& [name, value] : it->items()) {
        if (value.is_string())
            into[name] = value.get<std::string>();
        else if (value.is_number())
            into[name] = value.dump();
    }
}

}  // namespace

ServicesSettings ServicesSettings::FromJsonText(const std::string& text, const std::string& origin) {
    ServicesSettings settings;
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Debug::LogError(
            fmt::format("[ServicesSettings] {} is not a JSON object; using defaults", origin));
        return settings;
    }
    if (auto p = root.find("Product"); p != root.end() && p->is_object()) {
        ReadString(*p, "Name", settings.Product.Name, origin);
        ReadString(*p, "Version", settings.Product.Version, origin);
        ReadString(*p, "Domain", settings.Product.Domain, origin);
        ReadString(*p, "AccessKey", settings.Product.AccessKey, origin);
    }
    if (auto m = root.find("Meta"); m != root.end() && m->is_object()) {
        ReadString(*m, "ConfigVersion", settings.Meta.ConfigVersion, origin);
        ReadVersions(*m, "Versions", settings.Meta.Versions, origin);
        ReadVersions(*m, "VariantBVersions", settings.Meta.VariantBVersions, origin);
        ReadString(*m, "PackageFolder", settings.Meta.PackageFolder, origin);
        if (auto r = m->find("UserDataForceResetEnabled"); r != m->end() && r->is_boolean())
            settings.Meta.UserDataForceResetEnabled = r->get<bool>();
    }
    std::size_t keyLength = settings.Product.AccessKey.size();
    if (keyLength == 0)
        engine::Debug::LogWarning(
            fmt::format("[ServicesSettings] {}: no access key; the media service answers 503", origin));
    else if (keyLength != 16 && keyLength != 24 && keyLength != 32)
        engine::Debug::LogWarning(fmt::format(
            "[ServicesSettings] {}: the access key is {} bytes; the media envelope needs 16, 24 or 32",
            origin, keyLength));
    return settings;
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Debug::LogError(
            fmt::format("[ServicesSettings] Cannot read {}; using defaults", file.string()));
        return {};
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromJsonText(text, file.string());
}

}  // namespace services
