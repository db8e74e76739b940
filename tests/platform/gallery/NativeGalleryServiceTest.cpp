// The desktop's gallery: where albums lie (the user's XDG pictures folder, its fallback, a headless
// run's data folder), names that never overwrite, unsafe names made safe, and the failing switch.
#include "platform/gallery/GalleryService.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

namespace fs = std::filesystem;
using platform::GalleryService;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // Passing nullopt removes the variable for the scope, which is not the same as setting it to
    // empty text.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied at once, since the pointer from getenv may no longer hold after
        // setenv. If the variable was not set, old_ stays empty and the destructor unsets it
        // again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Just the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

class NativeGalleryServiceTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The service keeps static state, so it is reset on both sides of each test, inside the
        // lifetime of the base fixture's setup. The exact SaveCount() expected further down relies
        // on that.
        GalleryService::Reset();
    }
    void TearDown() override {
        GalleryService::Reset();
        RuntimeTest::TearDown();
    }
    // (success, path) of one save, pumped to its answer.
    std::pair<bool, std::string> SaveImage(const std::string& album, const std::string& name,
                                           std::string bytes) {
        // Empty means that no answer has come yet, which keeps waiting apart from an answer of
        // false with an empty path.
        std::optional<std::pair<bool, std::string>> answer;
        GalleryService::SaveImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), album, name,
                                  [&](bool ok, const std::string& path) { answer.emplace(ok, path); });
        EXPECT_FALSE(answer) << "the answer comes on a later frame";
        EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return answer.has_value(); }, 10.0));
        // After ten seconds without an answer the caller gets the same pair as for a failed save,
        // but the check above has already failed the test.
        return answer.value_or(std::make_pair(false, std::string()));
    }
    testing_support::TempDir home_{"gallery-home"};
};

TEST_F(NativeGalleryServiceTest, TheDesktopPicturesFolderComesFromTheUsersDirsFileElsePictures) {
    // Both variables point into the temporary home, so the settings of the user running the test
    // play no part.
    ScopedEnv home("HOME", home_.path().string());
    ScopedEnv config("XDG_CONFIG_HOME", (home_.path() / "cfg").string());
    struct Case {
        std::optional<std::string> file;
        fs::path expected;
    };
    // The first row expands $HOME and skips the desktop entry. The second allows a comment and
    // leading blanks and takes an absolute path as it is. A relative path, like a missing file,
    // falls back to Pictures.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home_.path() / "Bilder"},
        {"# comment\n  XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"relative/no\"\n", home_.path() / "Pictures"},
        {std::nullopt, home_.path() / "Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.value_or("(no file)"));
        // Without this the last row, which writes no file, would read the one left by the row
        // before it.
        fs::remove_all(home_.path() / "cfg");
        if (c.file) home_.WriteFile("cfg/user-dirs.dirs", *c.file);
        EXPECT_EQ(fs::path(GalleryService::DesktopPicturesFolder()), c.expected);
    }
}

TEST_F(NativeGalleryServiceTest, AHeadlessRunSavesUnderItsDataFolderWithoutOverwritingAndWithSafeNames) {
    ASSERT_TRUE(engine::Application::isHeadless());
    const fs::path pictures = GalleryService::PicturesFolder();
    EXPECT_EQ(pictures.filename(), "Gallery");
    EXPECT_TRUE(pictures.string().starts_with(dataDir_.path().string())) << pictures;

    // Three saves under one album and name. The first keeps the name; the later ones get a number
    // before the extension, (1) and then (2).
    const auto first = SaveImage("Quorvel Brindles", "image_20250314_081502.png", "one");
    const auto second = SaveImage("Quorvel Brindles", "image_20250314_081502.png", "two");
    const auto third = SaveImage("Quorvel Brindles", "image_20250314_081502.png", "three");
    ASSERT_TRUE(first.first && second.first && third.first);
    const fs::path album = pictures / "Quorvel Brindles";
    EXPECT_EQ(fs::path(first.second), album / "image_20250314_081502.png");
    EXPECT_EQ(fs::path(second.second), album / "image_20250314_081502 (1).png");
    EXPECT_EQ(fs::path(third.second), album / "image_20250314_081502 (2).png");
    // Still "one" after two more saves of the same name, so neither of them wrote over it.
    EXPECT_EQ(ReadAll(first.second), "one");
    EXPECT_EQ(ReadAll(third.second), "three");

    // "/" and control characters never reach the file system as such; ".." is no way out.
    const auto unsafe = SaveImage("..", "../a/b\nc.png", "x");
    ASSERT_TRUE(unsafe.first);
    // The album ".." turns into "_". In the name both slashes and the line break each become "_",
    // so "../a/b\nc.png" gives ".._a_b_c.png"; its leading dots are harmless once no slash follows
    // them.
    EXPECT_EQ(fs::path(unsafe.second), pictures / "_" / ".._a_b_c.png");
    // Three saves of the same name and the one with the changed name.
    EXPECT_EQ(GalleryService::SaveCount(), 4);
}

TEST_F(NativeGalleryServiceTest, AVideoIsCopiedFromItsFileAndTheFailingSwitchFailsEverySave) {
    const fs::path source = dataDir_.WriteFile("clip.mp4", "video bytes");
    std::optional<std::pair<bool, std::string>> answer;
    GalleryService::SaveVideo(source.string(), "Quorvel Brindles: Vantrek", "video_1.mp4",
                              [&](bool ok, const std::string& path) { answer.emplace(ok, path); });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return answer.has_value(); }, 10.0));
    ASSERT_TRUE(answer->first);
    EXPECT_EQ(ReadAll(answer->second), "video bytes");

    // The old answer has to go first, or PumpUntil would find it and return before the second save
    // has answered.
    answer.reset();
    GalleryService::SaveVideo((dataDir_.path() / "missing.mp4").string(), "A", "v.mp4",
                              [&](bool ok, const std::string& path) { answer.emplace(ok, path); });
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return answer.has_value(); }, 10.0));
    EXPECT_FALSE(answer->first);
    EXPECT_TRUE(answer->second.empty());

    {
        ScopedEnv fail("ZEPHRIN_GALLERY_FAIL", "1");
        // Reset follows each change of the variable, here and after the block, so that the service
        // goes by the environment as it now stands.
        GalleryService::Reset();
        const auto failed = SaveImage("A", "x.png", "x");
        EXPECT_FALSE(failed.first);
        // A save that fails on purpose must not leave a file behind either.
        EXPECT_FALSE(fs::exists(GalleryService::PicturesFolder() + "/A/x.png"));
    }
    // The block has ended, so the variable has its earlier value back. The check below needs that
    // value not to turn the switch on.
    GalleryService::Reset();
    EXPECT_FALSE(GalleryService::Failing());
}

}  // namespace
