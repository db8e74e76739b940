// The sample media the build makes, as a player meets them: every medium of the catalogue has each of
// its files and each decodes, the pictures are painted (rich in colour, no flat card of a few colours),
// the clips (and the roles' clips, made by the same tool) move from their first frame to their last, and
// the tool makes the same bytes again.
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
#include <cstddef>
#include <string>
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
    // One counter for every 24-bit colour, kept between calls and cleared after each; a counter stops at
    // its top, by when that colour alone covers far too much of any picture here.
    static std::vector<std::uint16_t> counts(std::size_t{1} << 24);
    auto colourAt = [&](std::size_t i) {
        const std::uint8_t* p = image.pixels.data() + i * 4;
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    };
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    ColourCount count;
    std::uint32_t firstColour = 0;
    std::size_t first = 0, second = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint16_t& n = counts[colourAt(i)];
        if (n == 0) ++count.distinct;
        if (n < UINT16_MAX) ++n;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t c = colourAt(i);
        const std::size_t n = counts[c];
        if (n == 0) continue;  // counted already
        if (n > first) {
            if (c != firstColour) second = first;
            first = n;
            firstColour = c;
        } else if (n > second && c != firstColour) {
            second = n;
        }
        counts[c] = 0;
    }
    count.topTwoShare = pixels ? static_cast<double>(first + second) / static_cast<double>(pixels) : 1.0;
    return count;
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

// Every medium has its picture and thumbnail (and a clip for a video), each decodes, and each is painted,
// not a card: thousands of colours, none of them covering much of it (a card's flat colours and stripes
// fail both). Thumbnails are smaller, so fewer colours fit in them.
TEST_F(SampleMedia, EveryMediumHasItsFilesAndEachPictureIsRichInColour) {
    constexpr std::size_t kPictureColours = 1000, kThumbnailColours = 600;
    std::size_t fewest = SIZE_MAX;
    int videos = 0;
    for (const CatalogMedium& m : catalog_.Media) {
        SCOPED_TRACE(m.hid);
        auto picture = engine::CpuImage::FromFile(FileOf(m.l));
        ASSERT_TRUE(picture) << m.l;
        ColourCount colours = CountColours(*picture);
        fewest = std::min(fewest, colours.distinct);
        EXPECT_GE(colours.distinct, kPictureColours) << m.l;
        EXPECT_LT(colours.topTwoShare, 0.1) << m.l;

        ASSERT_FALSE(m.s.empty()) << "every medium has a thumbnail";
        auto thumb = engine::CpuImage::FromFile(FileOf(m.s));
        ASSERT_TRUE(thumb) << m.s;
        // The picture small, of the same shape.
        EXPECT_LT(thumb->width, picture->width) << m.s;
        EXPECT_EQ(thumb->width * picture->height, thumb->height * picture->width) << m.s;
        colours = CountColours(*thumb);
        EXPECT_GE(colours.distinct, kThumbnailColours) << m.s;
        EXPECT_LT(colours.topTwoShare, 0.1) << m.s;

        if (m.v.empty()) continue;
        ++videos;
        auto clip = engine::VideoDecoder::OpenLocalFile(FileOf(m.v).string());
        EXPECT_GT(clip->frameCount(), 10) << m.v;
    }
    EXPECT_GT(videos, 0);
    RecordProperty("fewestPictureColours", std::to_string(fewest));
}

// Each clip moves all through (a pan, a zoom, drifting lights): every half second differs from the last
// and the last frame from the first, and its frames are as rich as its picture. The roles' illustration
// clips of the content are made by the same tool and held to the same.
TEST_F(SampleMedia, VideosChangeFromFrameToFrameAndTheirFirstAndLastFramesDiffer) {
    std::vector<fs::path> clips;
    for (const CatalogMedium& m : catalog_.Media)
        if (!m.v.empty()) clips.push_back(FileOf(m.v));
    const std::size_t sampleClips = clips.size();
    for (const auto& entry : fs::directory_iterator(engine::Resources::ContentDir() / "Roles/Videos"))
        if (entry.path().extension() == ".mp4") clips.push_back(entry.path());
    ASSERT_GT(sampleClips, 0u);
    ASSERT_GT(clips.size(), sampleClips) << "the roles' clips";
    double least = 255;
    for (const fs::path& file : clips) {
        SCOPED_TRACE(file.string());
        auto clip = engine::VideoDecoder::OpenLocalFile(file.string());
        ASSERT_GT(clip->length(), 1.0);
        std::vector<engine::CpuImage> frames;
        for (double t = 0; t < clip->length(); t += 0.5) frames.push_back(clip->GrabFrame(t, 0, 0));
        frames.push_back(clip->GrabFrame(clip->length(), 0, 0));
        EXPECT_GE(CountColours(frames.front()).distinct, 1000u);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_GT(MeanDifference(frames[i - 1], frames[i]), 0.5) << "frames " << i - 1 << " and " << i;
        const double firstToLast = MeanDifference(frames.front(), frames.back());
        least = std::min(least, firstToLast);
        EXPECT_GT(firstToLast, 3.0);
    }
    RecordProperty("leastFirstToLastDifference", std::to_string(least));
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
