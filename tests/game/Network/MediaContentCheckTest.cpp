// What downloaded bytes are: whole pictures and videos pass (trailing padding too), anything cut,
// damaged or of another kind fails with its reason, and a video's first frame must decode.
#include "game/Network/MediaContentCheck.h"

#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

engine::CpuImage Picture(int w, int h) {
    engine::CpuImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    return image;
}

Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

Bytes Padded(Bytes bytes, std::size_t zeros) {
    bytes.insert(bytes.end(), zeros, 0);
    return bytes;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class MediaContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::TestClipSpec spec;
        spec.frames = 3;
        clipPath_ = (dir_.path() / "clip.mp4").string();
        testing_support::WriteTestClip(clipPath_, spec);
        clip_ = testing_support::ReadAll(clipPath_);
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir_.path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    testing_support::TempDir dir_{"media-check"};
    std::string clipPath_;
    Bytes clip_;
};

TEST_F(MediaContentCheckTest, WholeMediaPassAndEverythingElseSaysWhy) {
    const Bytes png = engine::EncodePng(Picture(40, 30));
    const Bytes jpeg = engine::EncodeJpeg(Picture(40, 30), 85);
    Bytes badCrc = png;
    badCrc[30] ^= 0x55;  // inside the first data chunk
    Bytes giant = png;
    giant[16] = 0x7F;  // the header's width becomes enormous (and its checksum wrong)
    // A box appended after the movie ("free", as encoders pad) and a box that claims more than is there.
    Bytes freeBox = clip_;
    const Bytes tail = {0, 0, 0, 16, 'f', 'r', 'e', 'e', 1, 2, 3, 4, 5, 6, 7, 8};
    freeBox.insert(freeBox.end(), tail.begin(), tail.end());
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        QvbResourceType kind;
        std::string reason;
    };
    const Case cases[] = {
        {"a PNG", png, true, QvbResourceType::Image, ""},
        {"a PNG with padding after its end", Padded(png, 300), true, QvbResourceType::Image, ""},
        {"a PNG cut short", Cut(png, png.size() - 5), false, QvbResourceType::Image, "a PNG cut short"},
        {"a PNG with a damaged chunk", badCrc, false, QvbResourceType::Image, "a damaged PNG chunk"},
        {"a JPEG", jpeg, true, QvbResourceType::Image, ""},
        {"a JPEG with padding after its end", Padded(jpeg, 4096), true, QvbResourceType::Image, ""},
        {"a JPEG cut in its scan", Cut(jpeg, jpeg.size() - 40), false, QvbResourceType::Image,
         "a JPEG cut short"},
        {"a JPEG of its header only", Cut(jpeg, 20), false, QvbResourceType::Image, "a JPEG cut short"},
        {"an MP4", clip_, true, QvbResourceType::Video, ""},
        {"an MP4 with a free box after it", freeBox, true, QvbResourceType::Video, ""},
        {"an MP4 cut short", Cut(clip_, clip_.size() - 100), false, QvbResourceType::Video,
         "an MP4 cut short"},
        {"an HTML page", Text("\n  <!DOCTYPE html><html><body>Sign in</body></html>"), false,
         QvbResourceType::Unknown, "an HTML page"},
        {"anything else", Text("just some text"), false, QvbResourceType::Unknown,
         "not a picture or a video"},
        {"nothing", {}, false, QvbResourceType::Unknown, "not a picture or a video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaCheckResult result = MediaContentCheck::CheckBytes(c.bytes);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_TRUE(result.reason.starts_with(c.reason)) << result.reason;
        if (c.ok && c.kind == QvbResourceType::Image) {
            EXPECT_EQ(result.width, 40);
            EXPECT_EQ(result.height, 30);
        }
    }
    EXPECT_FALSE(MediaContentCheck::CheckBytes(giant).ok);
    // The file form: the same verdicts, and a video's first frame decodes.
    const MediaCheckResult video = MediaContentCheck::CheckFile(clipPath_);
    EXPECT_TRUE(video.ok) << video.reason;
    EXPECT_EQ(video.width, 64);
    EXPECT_FALSE(MediaContentCheck::CheckFile(Write("cut.mp4", Cut(clip_, clip_.size() / 2))).ok);
    EXPECT_FALSE(MediaContentCheck::CheckFile((dir_.path() / "missing.png").string()).ok);
    // A valid JPEG with trailing padding is a whole picture, so it is not fetched again on every unlock.
    EXPECT_TRUE(ChapterPackagesManager::IsCompletePicture(Write("padded.png", Padded(jpeg, 4096))));
}

TEST_F(MediaContentCheckTest, AContainerThatPassesButDoesNotDecodeFailsOnItsFirstFrame) {
    // Boxes in place, no real movie inside: only the decoder can tell.
    Bytes fake = {0,   0,   0,   16,  'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0,   0,   2,   0,   0, 0, 0, 12,
                  'm', 'o', 'o', 'v', 1,   2,   3,   4,   0,   0,   0,   12,  'm', 'd', 'a', 't', 5, 6, 7, 8};
    EXPECT_TRUE(MediaContentCheck::CheckVideoContainer(fake).ok);
    const MediaCheckResult result = MediaContentCheck::CheckFile(Write("fake.mp4", fake));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.reason.starts_with("a video whose first frame does not decode")) << result.reason;
}

}  // namespace
}  // namespace game
