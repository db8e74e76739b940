// The sample media the build makes, as a player meets them: every medium of the catalogue has each of
// its files and each decodes, the pictures are painted (rich in colour, no flat card of a few colours),
// the clips move from their first frame to their last, and the tool makes the same bytes again.
#include "tests/support/BuiltProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/media/SampleMediaDir.h"

#include "engine/resources/CpuImage.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoDecoder.h"
#include "services/src/MediaCatalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using services::CatalogMedium;
using services::MediaCatalog;

fs::path FileOf(const std::string& url) {
    return testing_support::SampleMediaDir() /
           url.substr(std::char_traits<char>::length(MediaCatalog::kMediaPrefix));
}

struct ColourCount {
    std::size_t distinct = 0;
    // The share of the picture its two commonest colours cover (a test card's two stripes: most of it).
    double topTwoShare = 0;
};

ColourCount CountColours(const engine::CpuImage& image) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.PixelAt(x, y);
            ++counts[static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]];
        }
    std::size_t first = 0, second = 0;
    for (const auto& [colour, n] : counts) {
        if (n > first) {
            second = first;
            first = n;
        } else if (n > second) {
            second = n;
        }
    }
    const double pixels = static_cast<double>(image.width) * image.height;
    return {counts.size(), pixels > 0 ? static_cast<double>(first + second) / pixels : 1.0};
}

// Mean difference of two frames of one size, in levels of 255 per channel.
double MeanDifference(const engine::CpuImage& a, const engine::CpuImage& b) {
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(static_cast<int>(a.pixels[i]) - static_cast<int>(b.pixels[i]));
    return sum / (static_cast<double>(a.pixels.size()) * 3 / 4);
}

class SampleMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto catalog = MediaCatalog::Load(engine::Resources::ContentDir() / "Media/catalog.json", &error);
        ASSERT_TRUE(catalog) << error;
        catalog_ = std::move(*catalog);
        ASSERT_FALSE(catalog_.Media.empty());
    }

    MediaCatalog catalog_;
};

TEST_F(SampleMedia, EveryMediumHasEachFileOfItsKindAndEachDecodes) {
    int videos = 0;
    for (const CatalogMedium& m : catalog_.Media) {
        SCOPED_TRACE(m.hid);
        auto picture = engine::CpuImage::FromFile(FileOf(m.l));
        ASSERT_TRUE(picture) << m.l;
        ASSERT_FALSE(m.s.empty()) << "every medium has a thumbnail";
        auto thumb = engine::CpuImage::FromFile(FileOf(m.s));
        ASSERT_TRUE(thumb) << m.s;
        // The thumbnail is the picture small, of the same shape.
        EXPECT_LT(thumb->width, picture->width);
        EXPECT_EQ(thumb->width * picture->height, thumb->height * picture->width);
        if (m.v.empty()) continue;
        ++videos;
        auto clip = engine::VideoDecoder::OpenLocalFile(FileOf(m.v).string());
        ASSERT_TRUE(clip) << m.v;
        EXPECT_GT(clip->frameCount(), 10) << m.v;
        EXPECT_FALSE(clip->GrabFrame(0, 0, 0).pixels.empty()) << m.v;
    }
    EXPECT_GT(videos, 0);
}

// Painted pictures, not cards: thousands of colours, none of them covering the picture. The avatars and
// thumbnails are smaller, so fewer colours fit in them.
TEST_F(SampleMedia, PicturesAndThumbnailsAreRichInColourWithNoFlatCard) {
    struct Kind {
        const char* name;
        std::string CatalogMedium::*file;
        std::size_t minColours;
    };
    const Kind kinds[] = {{"picture", &CatalogMedium::l, 1000}, {"thumbnail", &CatalogMedium::s, 600}};
    for (const Kind& kind : kinds)
        for (const CatalogMedium& m : catalog_.Media) {
            const std::string& url = m.*kind.file;
            if (url.empty()) continue;
            auto image = engine::CpuImage::FromFile(FileOf(url));
            ASSERT_TRUE(image) << url;
            ColourCount count = CountColours(*image);
            EXPECT_GE(count.distinct, kind.minColours) << kind.name << " " << url;
            EXPECT_LT(count.topTwoShare, 0.1) << kind.name << " " << url;
        }
}

// Each clip moves all through (a pan, a zoom, drifting lights): every half second differs from the last
// and the last frame from the first, and its frames are as rich as its picture.
TEST_F(SampleMedia, VideosChangeFromFrameToFrameAndTheirFirstAndLastFramesDiffer) {
    for (const CatalogMedium& m : catalog_.Media) {
        if (m.v.empty()) continue;
        SCOPED_TRACE(m.v);
        auto clip = engine::VideoDecoder::OpenLocalFile(FileOf(m.v).string());
        ASSERT_GT(clip->length(), 1.0);
        std::vector<engine::CpuImage> frames;
        for (double t = 0; t < clip->length(); t += 0.5) frames.push_back(clip->GrabFrame(t, 0, 0));
        frames.push_back(clip->GrabFrame(clip->length(), 0, 0));
        EXPECT_GE(CountColours(frames.front()).distinct, 1000u);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_GT(MeanDifference(frames[i - 1], frames[i]), 0.5) << "frames " << i - 1 << " and " << i;
        EXPECT_GT(MeanDifference(frames.front(), frames.back()), 3.0);
    }
}

// The tool again, on one medium of each kind and on one thread: the same bytes as the build's run.
TEST_F(SampleMedia, TheToolMakesTheSameBytesOnEveryRun) {
    const CatalogMedium* png = nullptr;
    const CatalogMedium* jpg = nullptr;
    const CatalogMedium* video = nullptr;
    for (const CatalogMedium& m : catalog_.Media) {
        if (!m.v.empty()) {
            if (!video) video = &m;
        } else if (m.l.ends_with(".png")) {
            if (!png) png = &m;
        } else if (!jpg) {
            jpg = &m;
        }
    }
    ASSERT_TRUE(png && jpg && video);
    nlohmann::json media = nlohmann::json::array();
    for (const CatalogMedium* m : {png, jpg, video})
        media.push_back({{"id", m->id},
                         {"hid", m->hid},
                         {"tags", m->tags},
                         {"label", m->label},
                         {"files", {{"l", m->l}, {"s", m->s}, {"v", m->v}}}});
    testing_support::TempDir dir("sample-media");
    const fs::path catalog = dir.WriteFile("catalog.json", nlohmann::json{{"Media", media}}.dump());
    const fs::path out = dir.Subdir("out");
    ASSERT_EQ(testing_support::RunBuiltProgram(
                  "tools/media_samples",
                  {"--catalog", catalog.string(), "--content", engine::Resources::ContentDir().string(),
                   "--out", out.string(), "--jobs", "1"},
                  dir.path() / "log.txt"),
              0)
        << testing_support::ReadWholeFile(dir.path() / "log.txt");
    int files = 0;
    for (const CatalogMedium* m : {png, jpg, video})
        for (const std::string* url : {&m->l, &m->s, &m->v}) {
            if (url->empty()) continue;
            ++files;
            const std::string again = testing_support::ReadWholeFile(out / FileOf(*url).filename());
            EXPECT_FALSE(again.empty()) << *url;
            EXPECT_TRUE(again == testing_support::ReadWholeFile(FileOf(*url))) << *url << " differs";
        }
    EXPECT_EQ(files, 7);
}

}  // namespace
}  // namespace game
