// The sample media against the shipped chapter configuration: every tag entry, hid, URL, cover and
// slide transition of Json/ChapterPackages/0 finds its media in the catalogue, each package's kinds
// match its counts, and every file the build made is the picture or video its name says.
#include "game/ChapterPackages/ChapterPackagesConfig.h"
#include "tests/support/media/SampleMediaDir.h"

#include "engine/json/Json.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoDecoder.h"
#include "services/src/MediaCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace game {
namespace {

namespace fs = std::filesystem;
using services::CatalogMedium;
using services::MediaCatalog;

const fs::path kMediaDir = testing_support::SampleMediaDir();

// Binary mode keeps the bytes as they lie on disk, which the signature check below depends on. A
// file that cannot be opened reads as an empty string, so the failure shows up in the caller's
// checks.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "LP3@@@a&b": 3 media of the tag name "a&b".
std::pair<int, std::string> TagEntry(const std::string& entry) {
    // For "LP3@@@a&b" the marker is found at 3, the count part "LP3" shrinks to "3" and the name
    // is "a&b"; a second "@@@" would end the name. Without a marker the whole entry is taken as
    // the count and the name stays empty. std::stoi throws if no number is left.
    std::size_t at = entry.find("@@@");
    std::string count = entry.substr(0, at);
    for (std::size_t lp; (lp = count.find("LP")) != std::string::npos;) count.erase(lp, 2);
    std::string name = at == std::string::npos ? std::string() : entry.substr(at + 3);
    return {std::stoi(count), name.substr(0, name.find("@@@"))};
}

ResourceFrom From(const MediaChapterConfig& chapter) {
    return MediaChapterConfig::ParseResourceFrom(chapter.ResourceFrom.text);
}

// Each test gets a freshly loaded configuration and catalogue. A fatal assertion in SetUp keeps
// the test body from running, so the bodies can use both without checking them again.
class MediaServiceSamplesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path content = engine::Resources::ContentDir();
        auto config =
            engine::json::Parse<ChapterPackagesConfig>(ReadText(content / "Json/ChapterPackages/0.json"));
        ASSERT_TRUE(config);
        config_ = std::move(*config);
        std::string error;
        auto catalog = MediaCatalog::Load(content / "Media/catalog.json", &error);
        ASSERT_TRUE(catalog) << error;
        catalog_ = std::move(*catalog);
        // The prefix is added here so that a configured address can be looked up in the set
        // exactly as it is written.
        for (const std::string& name : catalog_.FileNames()) files_.insert(MediaCatalog::kMediaPrefix + name);
    }

    // A configured address: a "/media/" file of the catalogue that the build made, or a content file.
    void ExpectServed(const std::string& url, const std::string& where) {
        // Callers pass an absent optional address as an empty one, so empty means there is nothing
        // to check.
        if (url.empty()) return;
        if (url.starts_with(MediaCatalog::kMediaPrefix)) {
            EXPECT_TRUE(files_.contains(url)) << where << ": " << url << " is in no medium of the catalogue";
            // Cutting the 7 characters of "/media/" leaves a relative name. With its leading slash
            // the address would be an absolute path, and joining it would discard the directory on
            // the left.
            EXPECT_TRUE(fs::is_regular_file(kMediaDir / url.substr(7)))
                << where << ": " << url << " was not made";
        } else {
            // This assertion leaves only the helper; the calling test goes on with its next
            // address. The 9 characters cut below are "/content/".
            ASSERT_TRUE(url.starts_with("/content/")) << where << ": " << url << " has a fixed address";
            EXPECT_TRUE(fs::is_regular_file(engine::Resources::ContentDir() / url.substr(9)))
                << where << ": " << url;
        }
    }

    // A Tag chapter brings its own entries. A chapter with source None borrows them from the
    // shared table its package points to, and the other sources have no entries.
    std::vector<std::string> TagEntries(const MediaPackageConfig& package,
                                        const MediaChapterConfig& chapter) {
        if (From(chapter) == ResourceFrom::Tag) return chapter.ResourceConfig.Tag.Tags;
        if (From(chapter) != ResourceFrom::None) return {};
        int index = package.ChapterTagResourceIndex;
        const auto& tables = config_.Management.ChapterTagResources;
        // An index outside the tables means the package borrows nothing, which is a valid case and
        // not a failure.
        if (index < 0 || index >= static_cast<int>(tables.size())) return {};
        const auto& table = tables[index];
        // The row of the chapter's own id wins; the row under -1 serves the chapters that have
        // none.
        if (auto it = table.find(chapter.Id); it != table.end()) return it->second;
        if (auto it = table.find(-1); it != table.end()) return it->second;
        return {};
    }

    ChapterPackagesConfig config_;
    MediaCatalog catalog_;
    std::set<std::string> files_;
};

// Videos and items are summed over all chapters of a package and only then compared with its
// declared counts. Covers, thumbnails and transitions are checked for existence but add nothing to
// the sums.
TEST_F(MediaServiceSamplesTest, EveryShippedChapterResolvesInTheCatalogueWithItsKinds) {
    EXPECT_EQ(catalog_.TagValues, config_.TagValues);
    int chapters = 0;
    for (const MediaPackageConfig& package : config_.Packages) {
        const std::string pid = package.Id.value_or("?");
        int videos = 0, items = 0;
        for (const std::optional<std::string>* cover :
             {&package.CoverImage.Avatar, &package.CoverImage.Thumbnail, &package.CoverImage.Detail})
            ExpectServed(cover->value_or(""), pid + " cover image");
        for (const MediaChapterConfig& chapter : package.Chapters) {
            ++chapters;
            const std::string where = pid + " chapter " + std::to_string(chapter.Id);
            for (const std::string& entry : TagEntries(package, chapter)) {
                auto [n, name] = TagEntry(entry);
                std::vector<const CatalogMedium*> media = catalog_.Select(name, n);
                EXPECT_EQ(static_cast<int>(media.size()), n) << where << ": " << entry;
                EXPECT_TRUE(catalog_.TagKey(name)) << where << ": " << name << " names a tag without a value";
                // A medium is a video when it has a video address; the comparison adds 1 or 0.
                for (const CatalogMedium* m : media) videos += !m->v.empty();
                items += static_cast<int>(media.size());
            }
            if (From(chapter) == ResourceFrom::Hid) {
                for (const std::string& hid : chapter.ResourceConfig.Hid.ResourceIds) {
                    const CatalogMedium* m = catalog_.FindHid(hid);
                    EXPECT_TRUE(m) << where << ": hid " << hid;
                    // The expectation above does not stop the test on an unknown hid, so the null
                    // check is needed here. The hid still counts as an item.
                    videos += m && !m->v.empty();
                    ++items;
                }
            }
            if (From(chapter) == ResourceFrom::Url) {
                for (const std::string& url : chapter.ResourceConfig.Url.Urls) {
                    ExpectServed(url, where);
                    // A plain address has no catalogue medium behind it here, so its suffix
                    // decides the kind.
                    videos += url.ends_with(".mp4");
                    ++items;
                }
                for (const std::string& url : chapter.ResourceConfig.Url.ThumbnaiUrls)
                    ExpectServed(url, where);
            }
            // A cover names either a hid or an address, and its own source text tells which; one
            // without a value is skipped.
            if (chapter.CoverMedia && chapter.CoverMedia->Value && !chapter.CoverMedia->Value->empty()) {
                const std::string& value = *chapter.CoverMedia->Value;
                if (MediaChapterCoverConfig::ParseResourceFrom(chapter.CoverMedia->ResourceFrom.text) ==
                    ResourceFrom::Hid)
                    EXPECT_TRUE(catalog_.FindHid(value)) << where << ": cover hid " << value;
                else
                    ExpectServed(value, where + " cover");
            }
            // The map returned by value_or is a temporary that the loop keeps alive until it ends.
            // A chapter without transitions gives an empty map and no rounds.
            for (const auto& [section, transition] :
                 chapter.SlideTransitions.value_or(std::map<int, SlideTransition>{})) {
                if (!transition.Type ||
                    SlideTransition::ParseTypeFrom(transition.Type->text) != SlideTransitionType::Video)
                    continue;
                // This is what catches a video transition with no value, since ExpectServed lets
                // an empty address pass.
                EXPECT_TRUE(transition.Value.value_or("").ends_with(".mp4"))
                    << where << " transition " << section;
                ExpectServed(transition.Value.value_or(""), where + " transition");
            }
        }
        // Fatal, because the next two lines dereference the count.
        ASSERT_TRUE(package.Count) << pid;
        EXPECT_EQ(videos, package.Count->VideoCount) << pid;
        EXPECT_EQ(items - videos, package.Count->ImageCount) << pid;
    }
    // Without this, a configuration with no chapters would pass every loop above untested.
    EXPECT_GT(chapters, 0);
    EXPECT_EQ(catalog_.Select("puzzle", 5).size(), 5u);
}

// The first pass opens each medium through the engine's own loaders and checks its size; the
// second goes over the file names and compares raw bytes with the extension.
TEST_F(MediaServiceSamplesTest, EveryBuiltFileIsThePictureOrVideoItsNameSays) {
    std::set<int> ids;
    std::set<std::string> hids;
    for (const CatalogMedium& m : catalog_.Media) {
        // Inserting into a set reports false for a value already there, so a repeated id or hid
        // fails here.
        EXPECT_TRUE(ids.insert(m.id).second) << m.id;
        EXPECT_TRUE(hids.insert(m.hid).second) << m.hid;
        // The picture a medium is shown by is full size; the thumbnail is small.
        auto picture = engine::CpuImage::FromFile(kMediaDir / m.l.substr(7));
        ASSERT_TRUE(picture) << m.l;
        EXPECT_EQ(picture->width, 540) << m.l;
        EXPECT_EQ(picture->height, 960) << m.l;
        if (!m.v.empty()) {
            auto video = engine::VideoDecoder::OpenFile((kMediaDir / m.v.substr(7)).string());
            EXPECT_EQ(video->width(), 360) << m.v;
            EXPECT_EQ(video->height(), 640) << m.v;
            // The tolerance lets a clip run from 1.9 to 2.1 seconds.
            EXPECT_NEAR(video->length(), 2.0, 0.1) << m.v;
        }
        if (!m.s.empty()) {
            auto thumb = engine::CpuImage::FromFile(kMediaDir / m.s.substr(7));
            ASSERT_TRUE(thumb) << m.s;
            EXPECT_LT(thumb->width, 540) << m.s;
        }
    }
    std::set<std::string> kinds;
    for (const std::string& name : catalog_.FileNames()) {
        // Twelve bytes are enough for each signature: PNG's takes bytes 0 to 7 and "ftyp" bytes 4
        // to 7.
        std::string head = ReadText(kMediaDir / name).substr(0, 12);
        std::string ext = fs::path(name).extension().string();
        kinds.insert(ext);
        // The first bytes of each kind: PNG's signature, JPEG's start of image, MP4's "ftyp" box.
        static const std::map<std::string, std::pair<std::size_t, std::string>> kSignatures = {
            {".png", {0, "\x89PNG\r\n\x1a\n"}}, {".jpg", {0, "\xFF\xD8\xFF"}}, {".mp4", {4, "ftyp"}}};
        auto signature = kSignatures.find(ext);
        // Fatal, because the signature found is dereferenced right below.
        ASSERT_NE(signature, kSignatures.end()) << name << " is of no kind the service serves";
        EXPECT_EQ(head.substr(signature->second.first, signature->second.second.size()),
                  signature->second.second)
            << name;
    }
    // Guards against a catalogue whose names never exercise one of the photo signatures.
    EXPECT_TRUE(kinds.contains(".png") && kinds.contains(".jpg")) << "both kinds of photo";
}

}  // namespace
}  // namespace game
