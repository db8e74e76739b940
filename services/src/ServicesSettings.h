// The settings of the local services (services/settings.json): the product record that the
// configuration service answers with and the versions the meta files give the configuration files.
// A missing or broken file logs an error and leaves the defaults; the access key is never logged.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace services {

struct ProductSettings {
    std::string Name = "Quorvel Brindles: Zephrin";
    std::string Version = "1.0.0";
    // Base URL of the media service; empty means this server.
    std::string Domain;
    // Key of the media service's envelope (16, 24 or 32 bytes), from settings.json only: without one
    // the media routes answer 503. A secret: never logged.
    std::string AccessKey;
};

struct MetaSettings {
    // Version (last path segment) of every configuration file the meta files name.
    std::string ConfigVersion = "1";
    // Per-file versions for "meta0.json", by configuration name ("GameLevel": "3"). The game takes a
    // chapter-package URL containing "0.json" for variant A, so meta0.json keeps that file at 0.
    std::map<std::string, std::string> Versions = {{"ChapterPackages", "0"}};
    // Per-file versions for "meta.json" (content variant B), applied over Versions.
    std::map<std::string, std::string> VariantBVersions = {{"ChapterPackages", "1"}};
    // The revision of each built-in file, not read from settings.json: the server takes it from the
    // content folder's Json/Versions.json (ConfigRevisions). A listed file's version is
    // "<revision>.<version>" ("3.1"; the chapter file of meta0.json "3.0" still reads as variant A).
    std::map<std::string, int> Revisions;
    bool UserDataForceResetEnabled = true;
    // Folder of the content folder served under /packages (the shipped sample package by default);
    // empty gives an empty package URL, and the game skips its content update.
    std::string PackageFolder = "Packages";
};

struct ServicesSettings {
    ProductSettings Product;
    MetaSettings Meta;

    // Defaults where the file is missing, unreadable or lacks a key.
    static ServicesSettings Load(const std::filesystem::path& file);
    static ServicesSettings FromJsonText(const std::string& text, const std::string& origin = "settings");
};

}  // namespace services
