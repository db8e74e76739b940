// The drawn sprites' atlas kept in the cache folder: read back while nothing it was made from changed,
// drawn anew (with one line) when a description or a replacing picture changed or the file is damaged,
// and the sprites read back are the ones drawn.
#include "engine/resources/Resources.h"
#include "engine/text/TextSpriteAsset.h"
#include "engine/ui/SpriteAtlasCache.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/TempDir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine::testui {
namespace {

namespace fs = std::filesystem;

// "Test/Star" is 24 by 24, the size of the picture that later takes its place, and "#2060FF"
// occurs in "Test/Letter" alone, so a test can change that one sprite by replacing the text.
constexpr const char* kTable = R"({"sprites":{
    "Test/Round":{"size":[40,24],"radius":8,"gradient":["#FF8800","#FFFFFF"],"outline":{"width":2,"color":"#000000"},
                "shadow":{"offset":[0,2]}},
    "Test/Star":{"size":[24,24],"shape":"star","fill":"accent","textSprite":"cachestar"},
    "Test/Letter":{"size":[32,32],"layers":[{"shape":"circle","fill":"#2060FF"},{"shape":"glyph","glyph":"A","fill":"#FFFFFF"}]}}})";

// The pixels of a sprite's rectangle, row by row.
std::vector<uint8_t> PixelsOf(const std::string& path) {
    // A sprite that is missing or has no texture gives an empty vector, so a lost sprite shows up
    // as a difference from pixels read earlier.
    Sprite* s = SpriteLibrary::Get(path);
    if (!s || !s->texture()) return {};
    const Texture2D& t = *s->texture();
    std::vector<uint8_t> out;
    const Rect& r = s->rect();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        // Pixels take four bytes and rows follow each other over the whole texture width, not the
        // sprite's: for x 10, y 2 in a texture 64 wide the row starts at byte (2 * 64 + 10) * 4 =
        // 552.
        const uint8_t* row = &t.pixels()[(static_cast<size_t>(y) * t.width() + static_cast<size_t>(r.x)) * 4];
        out.insert(out.end(), row, row + static_cast<size_t>(r.width) * 4);
    }
    return out;
}

class SpriteAtlasCacheTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The game's table first, as a start has it; the test's own is loaded over it.
        SpriteLibrary::Clear();
        SpriteLibrary::EnsureLoaded();
        // Set after the game's own table has loaded, so that load leaves nothing in cache_ and a
        // test can expect the folder to be empty.
        SpriteAtlasCache::SetFolder(cache_.path());
    }
    void TearDown() override {
        SpriteLibrary::Clear();
        // Folder and override are static settings that outlive the fixture. They are taken back
        // here, before cache_ is destroyed, so the next test does not inherit a path into it.
        SpriteAtlasCache::SetFolder(std::nullopt);
        Resources::SetOverrideDir(std::nullopt);
        UiTest::TearDown();
    }
    // Loads the table as a new start would.
    void Load(const std::string& table) {
        // Kept() and the line counts search the log, so clearing it first makes them speak of this
        // load alone.
        log_->Clear();
        SpriteAtlasCache::LoadTable(table, "TestSprites");
    }
    bool Kept() const { return log_->Contains("atlas pages (kept)"); }
    // Asked anew each time because the answer follows the folder set at that moment; without a
    // folder it is an empty path.
    fs::path File() const { return SpriteAtlasCache::FileFor("TestSprites"); }

    testing_support::TempDir cache_{"sprite-cache"};
};

TEST_F(SpriteAtlasCacheTest, ASecondStartReadsTheKeptAtlasWithTheSameSprites) {
    Load(kTable);
    EXPECT_FALSE(Kept());
    ASSERT_EQ(File().parent_path(), cache_.path());
    ASSERT_TRUE(fs::exists(File()));
    // Pixels and borders are copied out by value, since the second load may replace the sprites
    // they came from.
    std::vector<std::vector<uint8_t>> drawn;
    std::vector<glm::vec4> borders;
    for (const char* path : {"Test/Round", "Test/Star", "Test/Letter"}) {
        drawn.push_back(PixelsOf(path));
        borders.push_back(SpriteLibrary::Get(path)->border());
    }

    Load(kTable);
    EXPECT_TRUE(Kept());
    EXPECT_EQ(log_->Count("drawing the sprites anew"), 0);
    int i = 0;
    for (const char* path : {"Test/Round", "Test/Star", "Test/Letter"}) {
        EXPECT_EQ(PixelsOf(path), drawn[static_cast<size_t>(i)]) << path;
        EXPECT_EQ(SpriteLibrary::Get(path)->border(), borders[static_cast<size_t>(i)]) << path;
        ++i;
    }
    // Index 0 is "Test/Round", the first path in the list. A border above zero shows that the
    // comparison in the loop was not merely zeros against zeros.
    EXPECT_GT(borders[0].x, 0) << "the rounded sprite slices";
    EXPECT_EQ(TextSpriteAsset::Default()->Find("cachestar"), SpriteLibrary::Get("Test/Star"));
}

TEST_F(SpriteAtlasCacheTest, WhatTheSpritesAreMadeFromChangingMakesTheKeptAtlasStale) {
    struct Case {
        const char* name;
        // Run between two loads, so the first one sees the old state. The folder passed in belongs
        // to the current round of the loop.
        std::function<std::string(const testing_support::TempDir&)> change;  // answers the new table
        const char* sprite;  // a sprite that must look different
    };
    const std::vector<Case> cases = {
        {"a description changed",
         [](const testing_support::TempDir&) {
             std::string t = kTable;
             // Both colours are seven characters long, so the JSON around them stays intact.
             t.replace(t.find("#2060FF"), 7, "#20FF60");
             return t;
         },
         "Test/Letter"},
        {"a picture now replaces a drawing",
         [](const testing_support::TempDir& dir) {
             // One flat value in all 24 * 24 * 4 = 2304 bytes, which cannot equal the drawn star.
             // The table is returned unchanged, so the picture alone has to make the atlas stale.
             std::vector<uint8_t> px(24 * 24 * 4, 90);
             fs::create_directories(dir.path() / "Test");
             stbi_write_png((dir.path() / "Test/Star.png").c_str(), 24, 24, 4, px.data(), 24 * 4);
             Resources::SetOverrideDir(dir.path());
             return std::string(kTable);
         },
         "Test/Star"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::SetOverrideDir(std::nullopt);
        Load(kTable);
        const std::vector<uint8_t> before = PixelsOf(c.sprite);
        // Declared outside the change because the override folder points into it: it must live
        // through both loads that follow.
        testing_support::TempDir pictures("sprite-pictures");
        const std::string table = c.change(pictures);
        Load(table);
        EXPECT_FALSE(Kept());
        EXPECT_EQ(log_->Count("The kept sprite atlas is out of date; drawing the sprites anew"), 1);
        EXPECT_NE(PixelsOf(c.sprite), before);
        const std::vector<uint8_t> after = PixelsOf(c.sprite);
        // The same table and pictures a second time: the redrawn atlas must have been written over
        // the stale one, or this load would draw again.
        Load(table);
        EXPECT_TRUE(Kept()) << "the atlas drawn anew is kept in turn";
        EXPECT_EQ(PixelsOf(c.sprite), after);
        Resources::SetOverrideDir(std::nullopt);
    }
}

TEST_F(SpriteAtlasCacheTest, ADamagedKeptAtlasIsDrawnAnewWithOneWarning) {
    Load(kTable);
    const std::vector<uint8_t> drawn = PixelsOf("Test/Round");
    std::string whole;
    {
        // The good file is read once and kept in memory; each case below damages a fresh copy, so
        // damage does not add up from one case to the next.
        std::ifstream in(File(), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Keeps the offsets used below, 40 from the start and 100 from the end, well inside the file.
    ASSERT_GT(whole.size(), 1000u);
    struct Case {
        const char* name;
        size_t keep;     // bytes kept from the start
        // Zero stands for no change, so the very first byte cannot be picked.
        long flip;       // a byte turned over, counted from the start (negative: from the end)
        bool overwrite;  // every byte replaced
    };
    const size_t all = whole.size();
    const std::vector<Case> cases = {
        {"empty", 0, 0, false},
        {"cut short", all / 2, 0, false},
        {"a pixel changed", all, -100, false},
        {"a table entry changed", all, 40, false},
        {"not an atlas", all, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The stream lives in its own block so that it is flushed and closed before the load
            // reads the file.
            std::ofstream out(File(), std::ios::binary | std::ios::trunc);
            std::string bytes = c.overwrite ? std::string(all, 'x') : whole.substr(0, c.keep);
            if (c.flip != 0) {
                const size_t at =
                    c.flip > 0 ? static_cast<size_t>(c.flip) : all - static_cast<size_t>(-c.flip);
                // XOR with a nonzero value changes the byte whatever it was, where writing a fixed
                // value might leave it as it is. With 5000 bytes, -100 picks byte 4900.
                bytes.replace(at, 1, 1, static_cast<char>(bytes[at] ^ 0x5a));
            }
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        Load(kTable);
        EXPECT_FALSE(Kept());
        EXPECT_EQ(log_->Count("The kept sprite atlas is damaged", LogLevel::Warning), 1);
        EXPECT_EQ(PixelsOf("Test/Round"), drawn);
        Load(kTable);
        EXPECT_TRUE(Kept()) << "the damaged file was replaced";
    }
}

TEST_F(SpriteAtlasCacheTest, WithoutACacheFolderNothingIsKept) {
    // An empty path switches keeping off, unlike the std::nullopt of TearDown, which withdraws the
    // test's setting.
    SpriteAtlasCache::SetFolder(fs::path());
    EXPECT_TRUE(File().empty());
    Load(kTable);
    // Loaded twice because a kept atlas could only be noticed on the second load.
    Load(kTable);
    EXPECT_FALSE(Kept());
    EXPECT_NE(SpriteLibrary::Get("Test/Star"), nullptr);
    EXPECT_TRUE(fs::is_empty(cache_.path()));
    SpriteAtlasCache::SetFolder(cache_.path());
    SpriteLibrary::LoadTable(kTable);
    EXPECT_TRUE(fs::is_empty(cache_.path())) << "a table without a name is not kept";
}

}  // namespace
}  // namespace engine::testui
