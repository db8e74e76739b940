// Built-in resources: paths, extensions, the override folder, listings and images, on a content
// folder made per test.
#include "engine/resources/Resources.h"
#include "engine/resources/ResourcePath.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Sanitize answers an optional string: the cleaned path, or none for a refusal. Cleaning turns
// backslashes into slashes and drops doubled slashes, "." parts and a trailing slash, so
// "Json//GameLevel/./0" and "Json/GameLevel/0" end as one text. A leading slash, a drive prefix, a
// ".." part (even in "Json/..") and a path with nothing left, such as ".", are refused.
TEST(ResourcePathTest, SanitizeKeepsSafePathsInOneFormAndRefusesTheRest) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    const Case cases[] = {
        {"Json/GameLevel/0", "Json/GameLevel/0"},
        {"Json//GameLevel/./0", "Json/GameLevel/0"},
        {"Image\\Role\\RoleBorder00", "Image/Role/RoleBorder00"},
        {"Locales/", "Locales"},
        {"./Locales/en.json", "Locales/en.json"},
        {"a..b/c", "a..b/c"},  // dots inside a name are fine
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"C:/Windows", nullptr},
        {"../secret", nullptr},
        {"Json/../../secret", nullptr},
        {"Json/..", nullptr},
        {"..\\secret", nullptr},
        {".", nullptr},
    };
    for (const Case& c : cases) {
        auto got = ResourcePath::Sanitize(c.in);
        if (c.out) {
            // The test must stop here on a refusal, because the next line dereferences the
            // optional.
            ASSERT_TRUE(got.has_value()) << c.in;
            EXPECT_EQ(*got, c.out) << c.in;
        } else {
            EXPECT_FALSE(got.has_value()) << c.in << " -> " << got.value_or("");
        }
    }
    // The length 3 has to be given: a view made from the bare literal would end at the NUL, and
    // Sanitize would see "a", a fine path.
    EXPECT_FALSE(ResourcePath::Sanitize(std::string_view("a\0b", 3)).has_value());
    EXPECT_EQ(ResourcePath::Name("Locales/en.json"), "en");
    // The extension comes back in lower case and without its dot; a name without one gives empty
    // text, not a refusal.
    EXPECT_EQ(ResourcePath::Extension("Image/A.PNG"), "png");
    EXPECT_EQ(ResourcePath::Extension("Json/GameLevel/0"), "");
}

// Points the static folders of Resources at a fresh pair of roots. That state belongs to the whole
// process, so TearDown has to reset it, or a later test would search a folder that has been
// deleted.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test binaries that run side by side apart, and the counter keeps
        // the tests of one process apart, so no two of them share a root.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("zephrin-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(content());
        fs::create_directories(overrides());
        Resources::SetContentDir(content());
        // The override folder exists on disk but is not in use yet; a test that wants it calls
        // SetOverrideDir itself.
        Resources::SetOverrideDir(std::nullopt);
        capture_ = std::make_shared<CaptureSink>();
        Debug::AddSink(capture_);
    }
    void TearDown() override {
        Debug::RemoveSink(capture_);
        Resources::SetOverrideDir(std::nullopt);
        // An empty path stands for "not set": the content folder is looked up again at the next
        // need.
        Resources::SetContentDir({});
        // With an error_code remove_all reports a failure instead of throwing, so a failed
        // clean-up cannot break the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path content() const { return root_ / "content"; }
    fs::path overrides() const { return root_ / "override"; }
    // Makes missing parent folders, then replaces the file. The stream is a temporary that closes
    // at the end of the statement, so the text is on disk before the caller goes on.
    static void Write(const fs::path& file, std::string_view text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root_;
    std::shared_ptr<CaptureSink> capture_;
};

TEST_F(ResourcesTest, FindsAPathWithOrWithoutItsExtension) {
    Write(content() / "Json/GameLevel/0.json", R"({"level":1})");
    Write(content() / "Json/Task/0.txt", "task");
    // A file whose name has no extension at all is found under exactly that name.
    Write(content() / "Json/Plain/0", "plain");
    // Two files share the name "0", so a lookup without an extension has to choose, while "0.txt"
    // still reaches the other one.
    Write(content() / "Json/Both/0.txt", "txt");
    Write(content() / "Json/Both/0.json", "json");
    // The ".2" of "v1.2" looks like an extension. The lookup must still try adding one, or this
    // file would be found by its full name alone.
    Write(content() / "Json/Dotted/v1.2.json", "dotted");

    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"Json/GameLevel/0", R"({"level":1})"},
        {"Json/GameLevel/0.json", R"({"level":1})"},
        {"Json\\GameLevel\\0", R"({"level":1})"},
        {"Json/Task/0", "task"},
        {"Json/Plain/0", "plain"},
        {"Json/Both/0", "json"},  // .json is preferred over .txt
        {"Json/Both/0.txt", "txt"},
        {"Json/Dotted/v1.2", "dotted"},
    };
    for (const Case& c : cases) {
        auto text = Resources::LoadText(c.path);
        ASSERT_TRUE(text.has_value()) << c.path;
        EXPECT_EQ(*text, c.text) << c.path;
    }
    auto bytes = Resources::LoadBytes("Json/Task/0");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "task");
}

TEST_F(ResourcesTest, MissingAndUnsafePathsAnswerNone) {
    Write(root_ / "secret.json", "secret");  // beside the content folder, not in it
    EXPECT_FALSE(Resources::LoadText("Json/GameLevel/0").has_value());
    EXPECT_FALSE(Resources::LoadText("Json").has_value());  // no folders as text
    EXPECT_FALSE(Resources::LoadBytes("Image/none").has_value());
    EXPECT_FALSE(Resources::LoadImage("Image/none").has_value());
    EXPECT_EQ(capture_->Count("[Resources]", LogLevel::Warning), 0);  // absent is not an error

    // This path would name secret.json beside the content folder, so a lookup that followed ".."
    // would find a real file and return its text.
    EXPECT_FALSE(Resources::LoadText("../secret").has_value());
    // The absolute path names a file that exists, so the refusal can come from the form of the
    // path and not from an absent file.
    EXPECT_FALSE(Resources::LoadText((root_ / "secret.json").string()).has_value());
    // Two refused paths, two warnings: a malformed path is reported where an absent file stays
    // silent.
    EXPECT_EQ(capture_->Count("[Resources] Rejected resource path", LogLevel::Warning), 2);
}

TEST_F(ResourcesTest, OverrideFolderReplacesFilesAndFallsBackToContent) {
    Write(content() / "Json/GameLevel/0.json", "built-in");
    Write(content() / "Json/Ads/0.json", "ads built-in");
    Write(content() / "Locales/en.json", "content en");
    Write(overrides() / "Json/GameLevel/0.json", "override");
    Write(overrides() / "Locales/en.txt", "override en");  // another extension still replaces it

    Resources::SetOverrideDir(overrides());
    EXPECT_EQ(Resources::LoadText("Json/GameLevel/0").value_or(""), "override");
    EXPECT_EQ(Resources::LoadText("Json/Ads/0").value_or(""), "ads built-in");
    // The override root is tried with its extensions before the content root is looked at. Within
    // one folder .json beats .txt, but here en.txt of the override beats en.json of the content
    // folder.
    EXPECT_EQ(Resources::LoadText("Locales/en").value_or(""), "override en");
    EXPECT_EQ(Resources::Resolve("Json/GameLevel/0")->parent_path(), overrides() / "Json/GameLevel");

    // Dropping the override takes effect at the next load, so text read through it must not be
    // kept and served again.
    Resources::SetOverrideDir(std::nullopt);
    EXPECT_EQ(Resources::LoadText("Json/GameLevel/0").value_or(""), "built-in");
}

// List merges both roots by name without extension. Seven files are written and five entries come
// back: "fr" stands in both roots and counts once, and the name with a leading dot is left out.
TEST_F(ResourcesTest, ListsAFolderOfBothRootsOncePerName) {
    Write(content() / "Locales/en.json", R"({"k":"en"})");
    Write(content() / "Locales/fr.json", R"({"k":"fr"})");
    Write(content() / "Locales/zh-Hans.json", R"({"k":"zh"})");
    Write(content() / "Locales/.hidden.json", "{}");
    Write(content() / "Locales/Old/readme.txt", "folder");
    Write(overrides() / "Locales/fr.json", R"({"k":"fr!"})");
    Write(overrides() / "Locales/de.txt", R"({"k":"de"})");
    Resources::SetOverrideDir(overrides());

    auto entries = Resources::List("Locales");
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name + (e.isFolder ? "/" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"Old/", "de", "en", "fr", "zh-Hans"}));
    // An entry's path is a resource path without extension, while its file is the place on disk.
    // For "fr" that place is in the override folder, which hides the content folder's copy.
    EXPECT_EQ(entries[1].path, "Locales/de");
    EXPECT_EQ(entries[3].file, overrides() / "Locales/fr.json");

    auto tables = Resources::LoadAllText("Locales");
    // One fewer than the entries: the folder "Old" gives no text and its readme.txt is not read
    // either. The indexes shift with it, so "fr" is entry 3 above and table 2 here.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[2].name, "fr");
    EXPECT_EQ(tables[2].text, R"({"k":"fr!"})");

    // An absent folder and a refused path both give an empty list, so a caller cannot tell them
    // apart by the result.
    EXPECT_TRUE(Resources::List("Nothing/Here").empty());
    EXPECT_TRUE(Resources::List("../").empty());
}

TEST_F(ResourcesTest, DecodesPngAndJpegToRgbaAndRefusesBrokenFiles) {
    // A 3x2 PNG with known pixels, a 4x4 grey JPEG.
    const unsigned char rgb[3 * 2 * 3] = {255, 0,  0,  0,  255, 0,  0,  0,  255,
                                          10,  20, 30, 40, 50,  60, 70, 80, 90};
    fs::create_directories(content() / "Image/Test");
    // The last argument is the length of a row in bytes: 3 pixels of 3 bytes, without padding.
    ASSERT_TRUE(stbi_write_png((content() / "Image/Test/dots.png").c_str(), 3, 2, 3, rgb, 3 * 3));
    std::vector<unsigned char> grey(4 * 4 * 3, 128);
    ASSERT_TRUE(stbi_write_jpg((content() / "Image/Test/grey.jpg").c_str(), 4, 4, 3, grey.data(), 90));
    Write(content() / "Image/Test/broken.png", "not a png at all");
    Write(content() / "Image/Test/dots.json", "{}");  // same name, not an image: ignored by LoadImage

    auto png = Resources::LoadImage("Image/Test/dots");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    // The file has three channels, but decoding gives four bytes a pixel: 3 * 2 * 4 = 24. The
    // added alpha is 255, as the pixels below show.
    ASSERT_EQ(png->pixels.size(), 3u * 2u * 4u);
    // PixelAt takes the column, then the row. (2, 1) is pixel 1 * 3 + 2 = 5, the last one, whose
    // source bytes start at 15: 70, 80, 90.
    const std::uint8_t* p = png->PixelAt(2, 1);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{70, 80, 90, 255}));
    p = png->PixelAt(0, 0);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));

    auto jpg = Resources::LoadImage("Image/Test/grey");
    ASSERT_TRUE(jpg.has_value());
    EXPECT_EQ(jpg->width, 4);
    // JPEG is lossy, so the grey value may differ a little from the 128 that was written.
    EXPECT_NEAR(jpg->PixelAt(1, 1)[0], 128, 3);

    EXPECT_FALSE(Resources::LoadImage("Image/Test/broken").has_value());
    EXPECT_EQ(capture_->Count("[Resources] Cannot decode image", LogLevel::Warning), 1);
    // Empty input is refused as well, here without a place for the reason: the error argument may
    // be left out.
    EXPECT_FALSE(CpuImage::Decode({}).has_value());
}

// Every refusal says why, also those the decoder itself gives no words for.
TEST(CpuImageTest, ARefusedImageAlwaysHasAReason) {
    auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    using namespace std::string_view_literals;
    const std::string_view signature = "\x89PNG\r\n\x1a\n"sv;
    // The sv suffix takes the length from the literal. Without it the text would be measured up to
    // its first NUL, which is its first byte, and the header would be empty.
    const std::string_view header = "\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x03\x08\x02\0\0\0\xd4\x49\x44\x41"sv;
    const std::vector<std::uint8_t> cases[] = {
        {},
        bytes("not a png at all"),
        bytes(signature),
        // A critical chunk of a kind the decoder does not know, named from a NUL (the decoder's reason
        // is the chunk's name, here an empty text), right after the header.
        bytes(std::string(signature) + std::string(header) + std::string("\0\0\0\0\0XXX\0\0\0\0"sv)),
        bytes("\xff\xd8\xff\xd9"sv),
    };
    for (const auto& image : cases) {
        std::string error;
        EXPECT_FALSE(CpuImage::Decode(image, &error).has_value()) << image.size();
        EXPECT_FALSE(error.empty()) << image.size();
    }
}

// A JPEG's Huffman table lists its codes by length: more than 256 of them once made the decoder build the
// table out of the bounds of its arrays. Such a header, or a table cut short, is refused before decoding.
TEST(CpuImageTest, AJpegHuffmanTableOfMoreThan256CodesIsRefusedBeforeDecoding) {
    // Builds a start marker, one Huffman table segment and an end marker. The counts say how many
    // codes there are of each length from 1 to 16, and symbols is the number of symbol bytes that
    // really follow, so the two can be made to disagree.
    auto jpeg = [](std::vector<std::uint8_t> counts, std::size_t symbols) {
        std::vector<std::uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC4};
        // The segment length covers its own two bytes, the table's number byte, the 16 counts and
        // the symbols. For 0x183 symbols it is 19 + 387 = 406, written as 0x01 0x96.
        const std::size_t length = 2 + 1 + 16 + symbols;
        b.push_back(static_cast<std::uint8_t>(length >> 8));
        b.push_back(static_cast<std::uint8_t>(length & 0xFF));
        b.push_back(0x00);  // a DC table, number 0
        // A shorter list is filled up with zeros, so jpeg({}, 5) declares no codes and its five
        // symbol bytes are read as the start of a second table, which needs 17.
        counts.resize(16);
        b.insert(b.end(), counts.begin(), counts.end());
        b.insert(b.end(), symbols, 0x01);
        b.insert(b.end(), {0xFF, 0xD9});
        return b;
    };
    // In the first case 0xB2 + 0xD1 = 178 + 209 = 387 codes, and as many symbols follow, so the
    // segment is complete and the count alone is the ground for refusal.
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {jpeg({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB2, 0xD1}, 0x183),
         "a JPEG Huffman table of more than 256 codes"},
        // A second table in the segment, without the bytes of its header.
        {jpeg({}, 5), "a JPEG Huffman table cut short"},
        // The fuzzer's finding as it came: a table header and the file ends.
        {{0xFF, 0xD8, 0xFF, 0xC4, 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0xB2, 0xD1, 0x3D, 0x01},
         "a JPEG Huffman table cut short"},
    };
    for (const auto& [bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(CpuImage::Decode(bytes, &error).has_value()) << reason;
        // The exact text matters: it shows that the check refused the image, not the decoder
        // behind it.
        EXPECT_EQ(error, reason);
    }
    // The decoder passes over bytes between segments to the next marker, and so does the check.
    std::vector<std::uint8_t> afterJunk = jpeg({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB2, 0xD1}, 0x183);
    // Goes in right after the start marker. The added segment has length 4, its two length bytes
    // and two more, which leaves 0x01 0x44 0x00 loose before the next marker.
    afterJunk.insert(afterJunk.begin() + 2, {0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0x01, 0x44, 0x00});
    std::vector<std::uint8_t> afterFill = jpeg({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xB2, 0xD1}, 0x183);
    afterFill.insert(afterFill.begin(), {0xFF, 0xFF});  // fill bytes before the start marker
    std::string fillError;
    EXPECT_FALSE(CpuImage::Decode(afterFill, &fillError).has_value());
    EXPECT_EQ(fillError, "a JPEG Huffman table of more than 256 codes");
    std::string junkError;
    EXPECT_FALSE(CpuImage::Decode(afterJunk, &junkError).has_value());
    EXPECT_EQ(junkError, "a JPEG Huffman table of more than 256 codes");
    // Tables of at most 256 codes go on to the decoder, which says what else is wrong.
    std::string error;
    // 0x80 + 0x80 is exactly 256, the largest count that the check lets through. Decoding still
    // fails, as the file has no frame or scan, but for another reason.
    EXPECT_FALSE(CpuImage::Decode(jpeg({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x80}, 256), &error));
    EXPECT_EQ(error.find("a JPEG Huffman table"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ContentFolderComesFromTheEnvironmentFirst) {
    const char* before = std::getenv("ZEPHRIN_CONTENT_DIR");
    // The text is copied because setenv may invalidate the pointer from getenv. From here on that
    // pointer serves just to tell whether the variable was set.
    std::string saved = before ? before : "";
    ::setenv("ZEPHRIN_CONTENT_DIR", overrides().c_str(), 1);
    Resources::SetContentDir({});  // find it again
    EXPECT_EQ(Resources::ContentDir(), overrides());
    // A variable that was unset must be removed again, since setting it to empty text would not be
    // the same. This happens before TearDown resets the content folder, so later lookups see the
    // old environment.
    if (before)
        ::setenv("ZEPHRIN_CONTENT_DIR", saved.c_str(), 1);
    else
        ::unsetenv("ZEPHRIN_CONTENT_DIR");
}

}  // namespace
}  // namespace engine
