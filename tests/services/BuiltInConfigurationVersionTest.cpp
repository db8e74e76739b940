// The shipped configuration files and their versions: every text carries the MD5 recorded for its
// highest version in content/Json/Versions.json, and the meta files announce that version, so a folder
// that cached an older text fetches the new one at its next boot.
#include "services/src/ConfigRevisions.h"
#include "services/src/MetaFile.h"
#include "services/src/ServicesServer.h"

#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace services {
namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built-in configuration files: content/Json/<Name>/0.json.
std::set<std::string> ShippedNames(const fs::path& content) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(content / "Json"))
        if (entry.is_directory() && fs::is_regular_file(entry.path() / "0.json"))
            names.insert(entry.path().filename().string());
    return names;
}

TEST(BuiltInConfigurationVersion, EveryShippedFileHasTheHashRecordedForItsHighestVersion) {
    const fs::path content = engine::Resources::ContentDir();
    const std::map<std::string, ConfigRevisions::Entry> revisions = ConfigRevisions::Load(content);
    const std::set<std::string> names = ShippedNames(content);
    ASSERT_GE(names.size(), 13u) << content;
    for (const std::string& name : names) {
        const std::string md5 = engine::Md5::HexDigest(ReadAll(content / "Json" / name / "0.json"));
        const auto it = revisions.find(name);
        if (it == revisions.end()) {
            ADD_FAILURE() << "content/Json/" << name << "/0.json has no version: add \"" << name
                          << "\": {\"1\": \"" << md5 << "\"} to content/Json/Versions.json";
            continue;
        }
        EXPECT_EQ(it->second.Md5, md5)
            << "content/Json/" << name << "/0.json changed since its version " << it->second.Version
            << " was recorded. Raise its version so that folders which cached version " << it->second.Version
            << " fetch the new text: in content/Json/Versions.json add \"" << it->second.Version + 1
            << "\": \"" << md5 << "\" to \"" << name << "\" (keep the earlier versions).";
    }
    for (const auto& [name, entry] : revisions)
        EXPECT_TRUE(names.contains(name)) << "content/Json/Versions.json lists \"" << name
                                          << "\", which has no content/Json/" << name << "/0.json";
}

// The meta files as the game reads them from the services over the shipped content.
class BuiltInConfigurationVersionServed : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = std::make_unique<ServicesServer>(ServicesOptions{{}, engine::Resources::ContentDir()});
        ASSERT_TRUE(server_->Start(0));
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    nlohmann::json Meta(const char* path) {
        auto res = client_->Get(path);
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }

    std::unique_ptr<ServicesServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(BuiltInConfigurationVersionServed, TheMetaFilesAnnounceEachTextsVersion) {
    const fs::path content = engine::Resources::ContentDir();
    const auto revisions = ConfigRevisions::Load(content);
    const nlohmann::json meta0 = Meta("/meta0.json");
    const nlohmann::json metaB = Meta("/meta.json");
    for (const auto& [key, name] : MetaFile::ConfigUrls()) {
        const auto revision = revisions.find(std::string(name));
        if (revision == revisions.end()) continue;  // no built-in file (Activity, Challenge)
        const std::string prefix = std::to_string(revision->second.Version) + ".";
        const std::string url = meta0.at(std::string(key)).get<std::string>();
        const std::string segment = url.substr(url.rfind('/') + 1);
        EXPECT_TRUE(segment.starts_with(prefix)) << url;
        // The announced version is served, and it is the shipped text.
        auto res = client_->Get(url.substr(server_->BaseUrl().size()));
        ASSERT_TRUE(res && res->status == 200) << url;
        EXPECT_EQ(res->body, ReadAll(content / "Json" / std::string(name) / "0.json")) << url;
    }
    // The game tells the content variants apart by "0.json" in the chapter file's URL.
    EXPECT_NE(meta0.at("cpUrl").get<std::string>().find("0.json"), std::string::npos) << meta0.at("cpUrl");
    EXPECT_EQ(metaB.at("cpUrl").get<std::string>().find("0.json"), std::string::npos) << metaB.at("cpUrl");
    // The revision stands before the settings' version: a new text reads as a new version whatever
    // the settings announce; a version nobody announced is not served.
    const std::string level = meta0.at("levelUrl").get<std::string>();
    EXPECT_TRUE(level.ends_with("/" + std::to_string(revisions.at("GameLevel").Version) + ".1.json"))
        << level;
    auto old =
        client_->Get("/Json/GameLevel/" + std::to_string(revisions.at("GameLevel").Version + 1) + ".1.json");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->status, 404);
}

TEST(BuiltInConfigurationVersion, AMissingOrBrokenVersionsFileLeavesTheSettingsVersionsAlone) {
    testing_support::TempDir content("config-revisions");
    content.WriteFile("Json/GameLevel/0.json", "{}");
    EXPECT_TRUE(ConfigRevisions::Load(content.path()).empty());  // no file: the plain settings' versions

    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(capture);
    content.WriteFile(ConfigRevisions::kFile, "[1, 2]");
    EXPECT_TRUE(ConfigRevisions::Load(content.path()).empty());
    EXPECT_EQ(capture->Count("is not a JSON object", engine::LogLevel::Error), 1);

    content.WriteFile(ConfigRevisions::kFile,
                      R"({"GameLevel": {"1": "a", "3": "c", "2": "b"}, "Ads": {"x": "a"}, "Task": 2})");
    const auto revisions = ConfigRevisions::Load(content.path());
    engine::Debug::RemoveSink(capture);
    ASSERT_EQ(revisions.size(), 1u);
    EXPECT_EQ(revisions.at("GameLevel").Version, 3);
    EXPECT_EQ(revisions.at("GameLevel").Md5, "c");
    EXPECT_EQ(capture->Count("left out", engine::LogLevel::Error), 2);  // "Ads" and "Task"

    MetaSettings meta;
    meta.Revisions = {{"GameLevel", 3}};
    EXPECT_EQ(MetaFile::VersionOf(meta, "GameLevel", false), "3.1");
    EXPECT_EQ(MetaFile::VersionOf(meta, "Ads", false), "1");
    meta.Revisions["ChapterPackages"] = 2;
    EXPECT_EQ(MetaFile::VersionOf(meta, "ChapterPackages", false), "2.0");
    EXPECT_EQ(MetaFile::VersionOf(meta, "ChapterPackages", true), "2.1");
}

}  // namespace
}  // namespace services
