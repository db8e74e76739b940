// zephrin-services' own files: its settings file and the content folder's record of configuration
// versions ("Json/Versions.json"). Any text gives settings (the defaults where it says nothing usable),
// and the meta files built from them are JSON whose every configuration URL ends in the version the
// settings give that file.
//
// Input: one byte choosing the file (even: the settings, odd: the versions), then its text.
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/FuzzRuntime.h"

#include "services/src/ConfigRevisions.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

void CheckMeta(const services::ServicesSettings& settings, bool variantB) {
    const std::string base = "http://127.0.0.1:8640";
    const nlohmann::json meta = services::MetaFile::Build(settings, base, variantB);
    // The file host sends the meta file as this text.
    const std::string text = meta.dump();
    const nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(back == meta, "the meta file does not read back: {}", text.substr(0, 300));
    for (const auto& [key, name] : services::MetaFile::ConfigUrls()) {
        const auto it = meta.find(std::string(key));
        FUZZ_CHECK(it != meta.end() && it->is_string(), "the meta file has no {}", key);
        const std::string url = it->get<std::string>();
        const std::string ending = "/Json/" + std::string(name) + "/" +
                                   services::MetaFile::VersionOf(settings.Meta, name, variantB) + ".json";
        FUZZ_CHECK(url.starts_with(base) && url.ends_with(ending), "{} is {}, not ...{}", key, url, ending);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::FuzzRuntime::Start("services_settings");
    fs::create_directories(fuzzing::FuzzRuntime::DataDir() / "content" / "Json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput input(data, size);
    const bool versions = input.Bool();
    const std::string text(input.Rest());

    if (!versions) {
        const services::ServicesSettings settings = services::ServicesSettings::FromJsonText(text, "fuzz");
        CheckMeta(settings, false);
        CheckMeta(settings, true);
        return 0;
    }
    const fs::path content = fuzzing::FuzzRuntime::DataDir() / "content";
    {
        std::ofstream out(content / services::ConfigRevisions::kFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    services::ServicesSettings settings;
    for (const auto& [name, entry] : services::ConfigRevisions::Load(content)) {
        FUZZ_CHECK(entry.Version >= 1, "{} has revision {}", name, entry.Version);
        settings.Meta.Revisions[name] = entry.Version;
    }
    CheckMeta(settings, false);
    return 0;
}
