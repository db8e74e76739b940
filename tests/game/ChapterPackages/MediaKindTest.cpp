// Media kinds from items, URLs and paths, and the download status a view watches.
#include "game/ChapterPackages/QvbMediaDownloadStatusInfo.h"
#include "game/ChapterPackages/QvbMediaUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using Kind = QvbResourceType;

// The suffix check is case-sensitive and looks only at the very end of the text: ".MP4" and
// ".mp4?x=1" both fall through to Image. An empty text is None, so Image is the answer for a
// non-empty text that lacks the suffix.
TEST(MediaKindTest, ATextEndingInMp4IsAVideoByItsEndAlone) {
    const struct {
        const char* text;
        Kind kind;
    } cases[] = {
        {"https://h/a.mp4", Kind::Video}, {"https://h/a.MP4", Kind::Image},  {"", Kind::None},
        {"https://h/a.gif", Kind::Image}, {"/media/a.mp4?x=1", Kind::Image},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QvbMediaUtils::GetResourceType(std::string_view(c.text)), c.kind) << c.text;
    EXPECT_EQ(QvbMediaUtils::GetResourceType(std::optional<std::string_view>()), Kind::None);
}

// A kind fixes its extension, whatever the text itself ends in: a ".gif" or ".webm" match still
// gives ".mp4", and ".jpg" gives ".png". Markers are case-sensitive too, as "Ddynamic" counts and
// "ddynamic" does not.
TEST(MediaKindTest, VideoMarkersCountInAUrlsPathAndQueryAndALocalFilesName) {
    const struct {
        const char* text;
        Kind kind;
        const char* ext;
    } cases[] = {
        {"https://h/pics/Ddynamic/a.jpg", Kind::Video, ".mp4"},
        {"https://h/pics/ddynamic/a.jpg", Kind::Image, ".png"},
        {"https://h/anim/cat.gif", Kind::Video, ".mp4"},
        {"https://h/a/video/12345", Kind::Video, ".mp4"},
        {"https://h/photo.jpg", Kind::Image, ".png"},
        {"https://h/get?file=a.webm", Kind::Video, ".mp4"},   // the query counts
        {"https://gifhost/a.png", Kind::Image, ".png"},       // the host does not
        {"https://h/a.png#t.mov", Kind::Image, ".png"},       // nor the fragment
        {"/data/Storage/gifts/p1.png", Kind::Image, ".png"},  // a folder of a local path does not
        {"/data/Storage/video/p1.png", Kind::Image, ".png"},
        {"/data/cache/12/clip.mov", Kind::Video, ".mp4"},
        {"/media/p001_c3_3.mp4", Kind::Video, ".mp4"},
        {"", Kind::None, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QvbMediaUtils::GetMeidaResTypeByPathOrUrl(std::string_view(c.text)), c.kind) << c.text;
        EXPECT_EQ(QvbMediaUtils::GeMediaExtByPathOrUrl(std::string_view(c.text)), c.ext) << c.text;
    }
    // The size and both ends pin the marker table, so adding or removing a marker has to be
    // matched here.
    EXPECT_EQ(std::size(QvbMediaUtils::VideoMarkers), 14u);
    EXPECT_EQ(QvbMediaUtils::VideoMarkers[0], "gif");
    EXPECT_EQ(QvbMediaUtils::VideoMarkers[13], "/video/");
}

// The two items are crossed on purpose. The first has a picture address ending in ".mp4" and no
// video address, yet is an Image; the second has a video address with no extension at all, yet is
// a Video.
TEST(MediaKindTest, AnItemIsAVideoByItsVideoUrlWhateverItsPicture) {
    MediaSourceUrlItem picture;
    picture.l = "https://h/a.mp4";
    MediaSourceUrlItem video;
    video.l = "https://h/a.png";
    video.v = "https://h/a";
    EXPECT_EQ(QvbMediaUtils::GetResourceType(&picture), Kind::Image);
    EXPECT_EQ(QvbMediaUtils::GetFileExtension(&picture), ".png");
    EXPECT_EQ(QvbMediaUtils::GetResourceType(&video), Kind::Video);
    EXPECT_EQ(video.FileExtension(), ".mp4");
    // The cast picks the item overload, as GetResourceType takes texts as well.
    EXPECT_EQ(QvbMediaUtils::GetResourceType(static_cast<const MediaSourceUrlItem*>(nullptr)), Kind::None);
    EXPECT_EQ(QvbMediaUtils::GetFileExtension(nullptr), "");
}

TEST(MediaKindTest, ProgressReportsNotifyAsTheStatusMoves) {
    using S = QvbMediaDownloadStatusInfo::StatusEnum;
    // The first two fields are the record before the call, the third is the reported progress, and
    // the notices are those raised by that single report. From NotUnlocked, a report of 1.0
    // notifies three times; from Downloading it takes one fewer.
    const struct {
        S start;
        float startProgress;
        float progress;
        int notices;
        S after;
    } cases[] = {
        {S::NotUnlocked, 0.0f, 0.5f, 2, S::Downloading},
        {S::NotUnlocked, 0.0f, 1.0f, 3, S::Downloaded},
        {S::Downloading, 0.5f, 1.0f, 2, S::Downloaded},
        {S::DownloadFailed, 0.5f, -2.0f, 1, S::DownloadFailed},
        {S::NotUnlocked, 0.0f, 0.0f, 0, S::NotUnlocked},  // the same progress
        {S::NotDownload, 0.0f, 1.5f, 1, S::NotDownload},
        {S::Downloading, 0.2f, -1.0f, 2, S::Retrying},
        {S::Downloading, 0.2f, NAN, 1, S::Downloading},
    };
    for (const auto& c : cases) {
        QvbMediaDownloadStatusInfo info;
        // The starting state is set before the callback is attached, so that setting it up adds
        // nothing to the count.
        info.SetStatus(c.start);
        info.Progress = c.startProgress;
        int notices = 0;
        info.OnStatusChanged = [&](QvbMediaDownloadStatusInfo& seen) {
            EXPECT_EQ(&seen, &info);
            ++notices;
        };
        info.SetProgress(c.progress);
        EXPECT_EQ(notices, c.notices) << c.progress;
        EXPECT_EQ(info.Status(), c.after) << c.progress;
        // NaN compares unequal even to itself, so that row can only check the notices and the
        // status. The other rows show that progress is stored unclamped, 1.5 and -2 included.
        if (!std::isnan(c.progress)) {
            EXPECT_EQ(info.Progress, c.progress);
        }
    }
    QvbMediaDownloadStatusInfo quiet;
    int notices = 0;
    quiet.OnStatusChanged = [&](QvbMediaDownloadStatusInfo&) { ++notices; };
    quiet.SetStatus(S::NotUnlocked);
    EXPECT_EQ(notices, 0);
    QvbMediaDownloadStatusInfo silent;
    silent.SetProgress(1.0f);  // no callback: nothing to call
    EXPECT_EQ(silent.Status(), S::Downloaded);
}

}  // namespace
}  // namespace game
