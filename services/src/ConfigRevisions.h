// The versions of each built-in configuration file, recorded in the content folder's "Json/Versions.json"
// as version -> MD5 of the text it was raised for ({"GameCommonConfig": {"1": "…", "2": "…"}}); the
// highest is the file's revision. The meta files put it in front of the settings' version ("2.1"), so a
// folder that cached an older text fetches the file again at its next boot.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace services {

class ConfigRevisions {
  public:
    // Inside the content folder.
    static constexpr const char* kFile = "Json/Versions.json";

    struct Entry {
        // The highest recorded version and the MD5 recorded for it.
        int Version = 0;
        std::string Md5;
    };

    // By configuration name ("GameCommonConfig"). Nothing when the file is missing (a content folder
    // without revisions keeps the settings' versions alone); a broken file or entry logs an error line
    // and is left out.
    static std::map<std::string, Entry> Load(const std::filesystem::path& contentDir);
};

}  // namespace services
