/*
 * Exercises the static ContentSystem from catalogue to loaded asset: reference counts, label
 * queries, remote catalogue updates, bundle downloads, the disk cache and the checks on what is
 * fetched. A test prepares its catalogue and files, calls Init, starts an operation and pumps the
 * runtime through Await until the handle is done, then reads status and result. The remote tests
 * run a server in this process and install a transform that turns the catalogue's unreachable
 * addresses into local ones. ContentSystem is shared by the whole process, so the fixtures shut it
 * down before and after each test.
 */
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentCacheFaults.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/Runtime.h"
#include "engine/crypto/Md5.h"
#include "engine/resources/Resources.h"
#include "services/src/ServicesServer.h"
#include "tests/engine/net/LoopbackPeer.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;
using engine::AsyncOperationStatus;
using engine::ContentSystem;

namespace {

// An exception_ptr cannot be inspected directly, so it is thrown again to read its message. A null
// pointer gives an empty string, which lets the assertions stream the result whether or not the
// operation failed.
std::string Describe(const std::exception_ptr& e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    }
    return "";
}

// A fresh content system over a built-in catalogue of the test's own (the override folder), with
// its cache in the test's data folder.
class ContentTest : public testing_support::RuntimeTest {
  protected:
    // The loader is registered after Shutdown, the order the restart test below repeats. Only
    // AudioClip needs one here; std::string assets load in these tests without any registration.
    void SetUp() override {
        RuntimeTest::SetUp();
        ContentSystem::Shutdown();
        ContentSystem::RegisterLoader<engine::AudioClip>(
            [](const engine::ContentData& d) { return engine::AudioClip::LoadFromMemory(d.bytes, d.key); });
    }
    // Shutdown comes first, while the override and cache folders still exist: they are members and
    // go only after TearDown. Clearing the override folder lets the next test see the shipped
    // resources again.
    void TearDown() override {
        ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
        RuntimeTest::TearDown();
    }

    // The tests call this before Init. One that skips it, such as the label test that follows,
    // runs on the shipped catalogue.
    void UseBuiltinCatalog(const std::string& json) {
        override_.WriteFile("ContentCatalog.json", json);
        engine::Resources::SetOverrideDir(override_.path());
    }
    // Left out of SetUp so that a test can put its catalogue in place first. The cache folder
    // belongs to the fixture, so a second Init within one test finds what the first run stored,
    // which is how a restart is played.
    void Init() {
        engine::ContentSettings settings;
        settings.cacheFolder = cache_.path();
        settings.requestTimeoutSeconds = 10;
        ContentSystem::Initialize(settings);
    }
    // Operations finish only while the runtime is pumped, so this must run before a status or
    // result is read. It returns void because the ASSERT macros need that, and a failed ASSERT
    // leaves just this helper, not the test that called it.
    template <class T>
    void Await(const engine::AsyncOperationHandle<T>& h) {
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return h.IsDone(); }, 10.0)) << h.DebugName();
    }

    testing_support::TempDir override_{"content-override"};
    testing_support::TempDir cache_{"content-cache"};
};

// Follows the reference count of one clip held by two handles: 1 after the label load, 2 after the
// key load, 1 when the label handle goes and 0 when the last one goes.
TEST_F(ContentTest, ALabelLoadThroughTheShippedCatalogueCallsBackPerAssetAndCountsReferences) {
    Init();
    std::vector<std::string> seen;
    auto handle = ContentSystem::LoadAssetsAsync<engine::AudioClip>(
        {"Bgm"}, [&](const std::shared_ptr<engine::AudioClip>& clip) { seen.push_back(clip->RawName()); });
    EXPECT_FALSE(handle.IsDone());  // never within the call
    Await(handle);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded) << Describe(handle.OperationException());
    ASSERT_EQ(handle.Result()->size(), 4u);
    EXPECT_EQ(seen.size(), 4u);
    for (const auto& clip : *handle.Result()) EXPECT_GT(clip->length(), 1.0f);
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Bgm/HomeSceneBgmClips_0"), 1);

    // A key load of the same asset shares the loaded clip.
    auto one = ContentSystem::LoadAssetAsync<engine::AudioClip>("Audio/Bgm/HomeSceneBgmClips_0");
    Await(one);
    // The clip is named after its key, so the names in seen tell which slot of the result holds
    // it: slot 0 if that name was called back first, else slot 1. Comparing the pointers proves
    // that the clip is shared and not merely equal.
    EXPECT_EQ(one.Result(), handle.Result()->at(seen[0] == "Audio/Bgm/HomeSceneBgmClips_0" ? 0 : 1));
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Bgm/HomeSceneBgmClips_0"), 2);

    // Were the second Release counted, the clip would fall from 2 to 0 although the other handle
    // still holds it.
    handle.Release();
    handle.Release();  // once only
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Bgm/HomeSceneBgmClips_0"), 1);
    // Only the label load held this clip, so its count drops to 0 at once.
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Bgm/GameSceneBgmClips_0"), 0);
    one.Release();
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Bgm/HomeSceneBgmClips_0"), 0);
}

TEST_F(ContentTest, LabelsMergeByUnionOrIntersectionInCatalogueOrder) {
    UseBuiltinCatalog(R"({"id": "t", "assets": [
        {"key": "a", "kind": "text", "labels": ["X"], "location": "a.txt"},
        {"key": "b", "kind": "text", "labels": ["X", "Y"], "location": "b.txt"},
        {"key": "c", "kind": "text", "labels": ["Y"], "location": "c.txt"}]})");
    for (const char* name : {"a", "b", "c"}) override_.WriteFile(std::string(name) + ".txt", name);
    Init();
    using V = std::vector<std::string>;
    // Asset b carries both labels, yet the union lists it once. The intersection leaves b alone,
    // and a label that no asset carries gives an empty list, not an error.
    EXPECT_EQ(ContentSystem::KeysWithLabels({"X", "Y"}, engine::MergeMode::Union), (V{"a", "b", "c"}));
    EXPECT_EQ(ContentSystem::KeysWithLabels({"Y", "X"}, engine::MergeMode::Intersection), (V{"b"}));
    EXPECT_EQ(ContentSystem::KeysWithLabels({"Z"}, engine::MergeMode::Union), V{});

    int calls = 0;
    // The labels are passed as Y, X, and still the texts arrive as a, b, c: the catalogue sets the
    // order. The callback runs 3 times, not 4, since b is loaded once for its two labels.
    auto h = ContentSystem::LoadAssetsAsync<std::string>(
        {"Y", "X"}, [&](const std::shared_ptr<std::string>&) { ++calls; });
    Await(h);
    ASSERT_EQ(h.Status(), AsyncOperationStatus::Succeeded);
    std::vector<std::string> texts;
    for (const auto& t : *h.Result()) texts.push_back(*t);
    EXPECT_EQ(texts, (V{"a", "b", "c"}));
    EXPECT_EQ(calls, 3);
}

TEST_F(ContentTest, AReleaseDuringALoadGivesTheAssetBackWhenItArrives) {
    Init();
    auto h = ContentSystem::LoadAssetAsync<engine::AudioClip>("Audio/Sfx/clickAudio");
    // Nothing has been pumped since the load began, so the handle is given up before its asset can
    // be delivered. Await still works on it: a released handle can be asked whether its operation
    // is done.
    h.Release();
    Await(h);
    EXPECT_EQ(h.Result(), nullptr);
    EXPECT_EQ(ContentSystem::ReferenceCount("Audio/Sfx/clickAudio"), 0);
}

TEST_F(ContentTest, FailedLoadsAnswerAStatusAndAnExceptionNeverAThrow) {
    UseBuiltinCatalog(R"({"id": "t", "assets": [
        {"key": "gone", "kind": "text", "location": "nowhere/at/all"},
        {"key": "text", "kind": "text", "location": "a.txt"}]})");
    override_.WriteFile("a.txt", "A");
    Init();
    // A type with no registered loader. The asset "text" itself is listed and its file exists, so
    // the missing loader is the only cause of that failure.
    struct NoLoader {};
    struct Case {
        const char* key;
        std::function<engine::AsyncOperationHandle<void>()> load;
        const char* why;
    };
    // The loads return handles of different types. Wrapping the underlying operation in a void
    // handle lets them share one table, as status and exception do not depend on the asset type.
    auto erase = [](auto h) { return engine::AsyncOperationHandle<void>(h.operation()); };
    std::vector<Case> cases = {
        {"unknown", [&] { return erase(ContentSystem::LoadAssetAsync<std::string>("unknown")); },
         "No catalogue lists"},
        {"gone", [&] { return erase(ContentSystem::LoadAssetAsync<std::string>("gone")); },
         "No built-in resource"},
        {"text", [&] { return erase(ContentSystem::LoadAssetAsync<NoLoader>("text")); }, "No loader"},
    };
    // The load starts here and not when the table is built, so the cases run one after another.
    // The count must be 0 without any Release: a failed load leaves no reference behind.
    for (const auto& c : cases) {
        auto h = c.load();
        Await(h);
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed) << c.key;
        EXPECT_NE(Describe(h.OperationException()).find(c.why), std::string::npos)
            << Describe(h.OperationException());
        EXPECT_EQ(ContentSystem::ReferenceCount(c.key), 0);
    }
}

// One fault anywhere must refuse the entire catalogue. The texts cover bad JSON, a missing id or
// key, an asset with both location and bundle, an undeclared bundle, a duplicate key, names that
// would climb out of a folder, and a hash that is not hexadecimal.
TEST(ContentCatalogTest, BrokenCataloguesAreRefusedWhole) {
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Debug::AddSink(log);
    const char* cases[] = {
        "not json",
        R"({"assets": []})",
        R"({"id": "x", "assets": [{"kind": "text", "location": "a"}]})",
        R"({"id": "x", "assets": [{"key": "a", "location": "a", "bundle": "b"}]})",
        R"({"id": "x", "assets": [{"key": "a", "bundle": "missing"}]})",
        R"({"id": "x", "assets": [{"key": "a", "location": "a"}, {"key": "a", "location": "b"}]})",
        R"({"id": "x", "bundles": [{"name": "../up", "location": "http://h/up", "size": 1}]})",
        R"({"id": "x", "bundles": [{"name": "b", "location": "http://h/b", "size": 1, "hash": "zz"}]})",
        R"({"id": "x", "remoteCatalogs": [{"id": "../r", "location": "http://h/r.json"}]})",
    };
    for (const char* text : cases) EXPECT_FALSE(engine::ContentCatalog::Parse(text, "test")) << text;
    // One log line per text, 9 in all, so a refusal is neither silent nor reported twice.
    EXPECT_EQ(log->Count("[ContentCatalog] Refused catalogue test"), static_cast<int>(std::size(cases)));
    engine::Debug::RemoveSink(log);

    // Shows what is normalised or tolerated: the hash is stored in lower case and may be shorter
    // than an MD5, the address of the published hash is the location with .json replaced by .hash,
    // and the dependency "d" is accepted although this catalogue does not list it.
    auto ok = engine::ContentCatalog::Parse(
        R"({"id": "x", "bundles": [{"name": "b", "location": "http://h/b.bin", "size": 3, "hash": "ABCDEF"}],
            "assets": [{"key": "k", "kind": "Sprite", "labels": ["L"], "bundle": "b", "dependencies": ["d"]}],
            "remoteCatalogs": [{"id": "r", "location": "http://h/r.json"}]})",
        "test");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->Find("k")->kind, engine::ContentKind::Sprite);
    EXPECT_EQ(ok->FindBundle("b")->hash, "abcdef");
    EXPECT_EQ(ok->remoteCatalogs().at(0).HashInternalId(), "http://h/r.hash");
}

// The content host of the local services with a package folder of the test's own; the game's hook
// sends every remote location to it by file name, as the boot's content update does.
class RemoteContentTest : public ContentTest {
  protected:
    // The bundles are written here without size or hash, yet the tests expect download sizes and
    // hash checks, so the catalogue the server hands out has to carry both. The built-in catalogue
    // holds no assets, only the pointer to the remote one.
    void SetUp() override {
        ContentTest::SetUp();
        UseBuiltinCatalog(R"({"id": "builtin", "remoteCatalogs": [
            {"id": "catalog_remote", "location": "https://cdn.invalid/any/where/catalog_remote.json"}]})");
        WritePackage("catalog_remote.json", R"({"id": "catalog_remote",
            "bundles": [{"name": "clip", "location": "https://cdn.invalid/x/clip.ogg"},
                        {"name": "note", "location": "https://cdn.invalid/x/note.json"}],
            "assets": [{"key": "Remote/Clip", "kind": "audio", "labels": ["Preload"], "bundle": "clip"},
                       {"key": "Remote/Note", "kind": "record", "labels": ["Notes"], "bundle": "note",
                        "dependencies": ["Remote/Clip"]}]})");
        // A real clip is served because the AudioClip loader has to decode it. An empty read means
        // that the shipped file was not found, and the setup stops there.
        std::ifstream in(engine::Resources::ContentDir() / "Audio/Sfx/clickAudio.ogg", std::ios::binary);
        clipBytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(clipBytes_.empty());
        WritePackage("clip.ogg", clipBytes_);
        WritePackage("note.json", R"({"title": "hello"})");
        StartServer();
    }
    void TearDown() override {
        server_.reset();
        ContentTest::TearDown();
    }

    // The package folder is relative to contentDir, which is why WritePackage puts its files under
    // "Packages/". Port 0 leaves the choice of a free port to the system, so the address has to be
    // asked from BaseUrl.
    void StartServer() {
        services::ServicesOptions options;
        options.settings.Meta.PackageFolder = "Packages";
        options.contentDir = served_.path();
        server_ = std::make_unique<services::ServicesServer>(options);
        ASSERT_TRUE(server_->Start(0));
    }
    // Also usable while the server runs: the tests replace a bundle this way to publish a new
    // version or to serve bytes that the known catalogue does not expect.
    void WritePackage(const std::string& name, const std::string& bytes) {
        served_.WriteFile("Packages/" + name, bytes);
    }
    // Hides the base Init and adds the transform after Initialize. base is captured by value
    // because the transform outlives this function.
    void Init() {
        ContentTest::Init();
        std::string base = server_->BaseUrl() + "/packages";
        ContentSystem::SetInternalIdTransform([base](const engine::ContentLocation& l) {
            if (l.internalId.rfind("http", 0) != 0) return l.internalId;
            return base + "/" + l.internalId.substr(l.internalId.find_last_of('/') + 1);
        });
    }
    // Returns the ids of the catalogues that changed. They are copied before Release, since a
    // released handle has no result any more, and a missing result becomes "<failed>", so the
    // caller's comparison fails instead of a null pointer being read.
    std::vector<std::string> Check() {
        auto h = ContentSystem::CheckForCatalogUpdates();
        Await(h);
        EXPECT_EQ(h.Status(), AsyncOperationStatus::Succeeded) << Describe(h.OperationException());
        auto ids = h.Result() ? *h.Result() : std::vector<std::string>{"<failed>"};
        h.Release();
        return ids;
    }
    // Accepts a label as well as an asset key and gives the bytes still to be fetched, so 0 means
    // that nothing is left to download.
    std::int64_t SizeOf(const std::string& name) {
        auto h = ContentSystem::GetDownloadSizeAsync(name);
        Await(h);
        return *h.Result();
    }

    // Declared before server_, so the folder outlives the server that reads from it.
    testing_support::TempDir served_{"content-served"};
    std::unique_ptr<services::ServicesServer> server_;
    std::string clipBytes_;
};

TEST_F(RemoteContentTest, TheUpdateCheckAnswersChangedCataloguesAndTheirLabelsDownloadOnce) {
    Init();
    using V = std::vector<std::string>;
    EXPECT_EQ(Check(), V{"catalog_remote"});  // never fetched
    auto update = ContentSystem::UpdateCatalogs({"catalog_remote"});
    Await(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << Describe(update.OperationException());
    EXPECT_EQ(*update.Result(), V{"catalog_remote"});
    EXPECT_EQ(Check(), V{});  // unchanged

    // The record needs its own bundle and the clip it refers to.
    std::int64_t noteSize = 18, clipSize = static_cast<std::int64_t>(clipBytes_.size());
    EXPECT_EQ(SizeOf("Preload"), clipSize);
    EXPECT_EQ(SizeOf("Notes"), clipSize + noteSize);
    EXPECT_EQ(SizeOf("Remote/Note"), clipSize + noteSize);

    auto download = ContentSystem::DownloadDependenciesAsync("Notes");
    // Read before any pumping: the total is known as soon as the download is requested, while no
    // byte has been counted yet.
    EXPECT_EQ(download.GetDownloadStatus().TotalBytes, clipSize + noteSize);
    EXPECT_EQ(download.GetDownloadStatus().DownloadedBytes, 0);
    Await(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded) << Describe(download.OperationException());
    EXPECT_EQ(download.GetDownloadStatus().DownloadedBytes, clipSize + noteSize);
    EXPECT_FLOAT_EQ(download.GetDownloadStatus().Percent(), 1.0f);
    download.Release();
    // Releasing the handle does not give up the files: the bundles stay in the cache and nothing
    // is due.
    EXPECT_EQ(SizeOf("Notes"), 0);

    // A changed bundle changes the catalogue's published hash; after the update only the new
    // version is downloaded and the replaced one leaves the cache.
    WritePackage("note.json", R"({"title": "hello again"})");
    EXPECT_EQ(Check(), V{"catalog_remote"});
    auto again = ContentSystem::UpdateCatalogs({"catalog_remote"});
    Await(again);
    ASSERT_EQ(again.Status(), AsyncOperationStatus::Succeeded);
    // " again" adds 6 bytes, so 24 are due. The clip did not change and is not counted again.
    EXPECT_EQ(SizeOf("Notes"), noteSize + 6);
    // No download was requested for the new version; the load fetches the missing bundle itself.
    auto note = ContentSystem::LoadAssetAsync<std::string>("Remote/Note");
    Await(note);
    ASSERT_EQ(note.Status(), AsyncOperationStatus::Succeeded) << Describe(note.OperationException());
    EXPECT_EQ(*note.Result(), R"({"title": "hello again"})");
    // A cached file's name starts with its bundle's name and a dot. rfind with position 0 tests
    // just that prefix, and the comparison adds 1 for a match; a leftover old version would make
    // the sum 2.
    int noteFiles = 0;
    for (const auto& f : fs::directory_iterator(cache_.path() / "Bundles"))
        noteFiles += f.path().filename().string().rfind("note.", 0) == 0;
    EXPECT_EQ(noteFiles, 1);
}

TEST_F(RemoteContentTest, CataloguesAndBundlesSurviveARestart) {
    Init();
    auto update = ContentSystem::UpdateCatalogs({"catalog_remote"});
    Await(update);
    auto download = ContentSystem::DownloadDependenciesAsync("Preload");
    Await(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    std::string hash = ContentSystem::CatalogHash("catalog_remote");
    ASSERT_FALSE(hash.empty());

    ContentSystem::Shutdown();
    server_->Stop();  // nothing may be fetched now
    // Shutdown ended the first run, so the loader is registered again, as SetUp did before it.
    ContentSystem::RegisterLoader<engine::AudioClip>(
        [](const engine::ContentData& d) { return engine::AudioClip::LoadFromMemory(d.bytes, d.key); });
    // The base Init is named on purpose: it installs no transform. With the server stopped and the
    // catalogue's own host unreachable, the hash, the size of 0 and the clip can come only from
    // the cache folder.
    ContentTest::Init();
    EXPECT_EQ(ContentSystem::CatalogHash("catalog_remote"), hash);
    EXPECT_EQ(SizeOf("Preload"), 0);
    auto clip = ContentSystem::LoadAssetAsync<engine::AudioClip>("Remote/Clip");
    Await(clip);
    ASSERT_EQ(clip.Status(), AsyncOperationStatus::Succeeded) << Describe(clip.OperationException());
    EXPECT_GT(clip.Result()->length(), 0.0f);
}

TEST_F(RemoteContentTest, ABundleThatDoesNotMatchItsCatalogueIsNotCached) {
    Init();
    auto update = ContentSystem::UpdateCatalogs({"catalog_remote"});
    Await(update);
    // The update above has already taken the catalogue with the old hash. "HELLO" keeps the length
    // at 18 bytes, so a size check passes and only the MD5 can tell the difference.
    WritePackage("note.json", R"({"title": "HELLO"})");  // same size, other bytes
    auto download = ContentSystem::DownloadDependenciesAsync("Remote/Note");
    Await(download);
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(Describe(download.OperationException()).find("has hash"), std::string::npos);
    // The full sum is expected again, so the clip, fetched as a dependency, must not count as
    // downloaded either.
    EXPECT_EQ(SizeOf("Remote/Note"), 18 + static_cast<std::int64_t>(clipBytes_.size()));  // nothing kept
    // With an error_code the iterator does not throw if the Bundles folder was never created; the
    // loop then has nothing to visit.
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(cache_.path() / "Bundles", ec))
        EXPECT_NE(f.path().filename().string().rfind("note", 0), 0u) << f.path();
}

// A full disk on the first start: nothing can be cached, yet the update and the downloads succeed and
// the assets load from what was downloaded.
TEST_F(RemoteContentTest, ABundleTheCacheCannotTakeIsKeptInMemoryAndTheRunGoesOn) {
    Init();
    // Set after Init, so the cache opens normally and the writes from the update onwards fail.
    engine::InjectContentCacheWriteFault(ENOSPC);
    auto update = ContentSystem::UpdateCatalogs({"catalog_remote"});
    Await(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << Describe(update.OperationException());
    auto download = ContentSystem::DownloadDependenciesAsync("Notes");
    Await(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded) << Describe(download.OperationException());
    // The failed write costs a single warning for this bundle, not a failed operation.
    EXPECT_EQ(log_->Count("Cannot write bundle \"note\"", engine::LogLevel::Warning), 1);
    EXPECT_EQ(SizeOf("Notes"), 0) << "nothing left to download in this run";
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(cache_.path() / "Bundles", ec))
        EXPECT_NE(f.path().filename().string().rfind("note", 0), 0u) << f.path();

    engine::InjectContentCacheWriteFault(0);  // space is back: what is held still serves
    auto note = ContentSystem::LoadAssetAsync<std::string>("Remote/Note");
    Await(note);
    ASSERT_EQ(note.Status(), AsyncOperationStatus::Succeeded) << Describe(note.OperationException());
    EXPECT_EQ(*note.Result(), R"({"title": "hello"})");
    note.Release();
}

TEST_F(RemoteContentTest, AFailingCheckIsAFailedStatusAndKeepsTheCatalogueInUse) {
    Init();
    // The transform still points to the stopped server, so the request for the published hash gets
    // no answer.
    server_->Stop();
    auto h = ContentSystem::CheckForCatalogUpdates();
    Await(h);
    EXPECT_EQ(h.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(Describe(h.OperationException()).find("catalog_remote"), std::string::npos);
    // The list shows only the built-in catalogue: the failed check neither removed it nor added an
    // entry for the remote one.
    EXPECT_EQ(ContentSystem::CatalogIds(), (std::vector<std::string>{"builtin"}));
}

}  // namespace

#include "engine/content/AssetReferenceJson.h"

namespace {

// Holds a single reference and a list of them, so both places where a reference can appear in a
// record are covered.
struct RoleCard {
    std::string Name;
    engine::AssetReference Portrait;
    std::vector<engine::AssetReference> Clips;
};
ENGINE_JSON_RECORD(RoleCard, Name, Portrait, Clips)

TEST(AssetReferenceJsonTest, RecordsCarryReferencesAsKeysOrKeyObjects) {
    // The lower-case names in the text still reach the capitalised fields. A reference may be a
    // plain key or an object with "Key", and null keeps its place in the list as a reference
    // without a valid key, so Clips has 2 elements.
    auto card = engine::json::Parse<RoleCard>(
        R"({"name": "Mira", "portrait": {"Key": "Roles/Mira/Portrait"}, "clips": ["Roles/Mira/Hello", null]})");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Portrait.RuntimeKey(), "Roles/Mira/Portrait");
    ASSERT_EQ(card->Clips.size(), 2u);
    EXPECT_EQ(card->Clips[0].RuntimeKey(), "Roles/Mira/Hello");
    EXPECT_FALSE(card->Clips[1].RuntimeKeyIsValid());
    // Writing has one form only: the object read above comes back as a plain string, and the null
    // as an empty one.
    EXPECT_EQ(engine::json::ToJson(*card),
              R"({"Name":"Mira","Portrait":"Roles/Mira/Portrait","Clips":["Roles/Mira/Hello",""]})");
    // A number is none of the accepted forms, and it throws instead of giving an empty reference.
    EXPECT_THROW(engine::json::Parse<RoleCard>(R"({"Portrait": 5})"), engine::json::JsonException);
}

}  // namespace

namespace {

// The shipped built-in catalogue against the shipped sample package, as the game's content update
// would fetch them from the local services.
TEST_F(ContentTest, TheShippedRemoteCatalogueUpdatesAndDownloadsItsPreloadLabel) {
    // Unlike RemoteContentTest, this serves the shipped content folder itself, so a package that
    // no longer fits the built-in catalogue shows up here.
    services::ServicesOptions options;
    options.settings.Meta.PackageFolder = "Packages";
    options.contentDir = engine::Resources::ContentDir();
    services::ServicesServer server(options);
    ASSERT_TRUE(server.Start(0));
    Init();
    std::string base = server.BaseUrl() + "/packages";
    // base is copied into the transform, which stays installed until TearDown, after this
    // function's locals are gone.
    ContentSystem::SetInternalIdTransform([base](const engine::ContentLocation& l) {
        if (l.internalId.rfind("http", 0) != 0) return l.internalId;
        return base + "/" + l.internalId.substr(l.internalId.find_last_of('/') + 1);
    });

    auto check = ContentSystem::CheckForCatalogUpdates();
    Await(check);
    ASSERT_EQ(check.Status(), AsyncOperationStatus::Succeeded) << Describe(check.OperationException());
    // The ids found by the check are passed straight to the update, so this must hold exactly the
    // one catalogue.
    ASSERT_EQ(*check.Result(), std::vector<std::string>{"catalog_remote"});
    auto update = ContentSystem::UpdateCatalogs(*check.Result());
    Await(update);
    ASSERT_EQ(update.Status(), AsyncOperationStatus::Succeeded) << Describe(update.OperationException());

    auto size = ContentSystem::GetDownloadSizeAsync("Preload");
    Await(size);
    // The cache folder is new for this test, so the label must still have bytes to fetch.
    EXPECT_GT(*size.Result(), 0);
    auto download = ContentSystem::DownloadDependenciesAsync("Preload");
    Await(download);
    ASSERT_EQ(download.Status(), AsyncOperationStatus::Succeeded) << Describe(download.OperationException());
    // Both loads are started before either is awaited, so they are in progress together.
    auto welcome = ContentSystem::LoadAssetAsync<std::string>("Remote/Records/Welcome");
    auto click = ContentSystem::LoadAssetAsync<engine::AudioClip>("Remote/Audio/Click");
    Await(welcome);
    Await(click);
    ASSERT_EQ(welcome.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_NE(welcome.Result()->find("Welcome back"), std::string::npos);
    ASSERT_EQ(click.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_GT(click.Result()->length(), 0.0f);
}

}  // namespace

// What a remote catalogue and its bundles must prove before they are taken: a catalogue its published
// hash, a bundle its size and MD5, and a location its scheme (plain http only from this machine).
class ContentUpdateChecks : public ContentTest {
  protected:
    // The peer answers from a map in memory, which lets a test publish any text with any hash.
    // Requests are counted by file name, including those answered with 404, so a test can prove
    // that something was not asked for.
    void SetUp() override {
        ContentTest::SetUp();
        UseBuiltinCatalog(R"({"id": "builtin", "remoteCatalogs": [
            {"id": "catalog_remote", "location": "https://cdn.invalid/any/catalog_remote.json"}]})");
        peer_.server().Get("/p/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on the server's threads while the test fills the map and reads the
            // counts, hence the lock.
            std::lock_guard lock(mutex_);
            ++requests_[req.matches[1]];
            auto it = files_.find(req.matches[1]);
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        // One request per connection: the shared client keeps none open that would hold the stop.
        peer_.server().set_keep_alive_max_count(1);
        peer_.Start();
    }
    // The peer must stop here. It is declared before the mutex and the maps, so as a member it
    // would be destroyed after them, while its handler still uses them.
    void TearDown() override {
        peer_.Stop();
        ContentTest::TearDown();
    }
    void Init() {
        ContentTest::Init();
        // This base ends with a slash, so the transform appends the bare file name.
        std::string base = peer_.Url("/p/");
        ContentSystem::SetInternalIdTransform([base](const engine::ContentLocation& l) {
            if (l.internalId.rfind("http", 0) != 0) return l.internalId;
            return base + l.internalId.substr(l.internalId.find_last_of('/') + 1);
        });
    }
    void Serve(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = bytes;
    }
    // The catalogue with one bundle, "note", and its published hash (the MD5 of the text unless given).
    void ServeCatalogue(const std::string& bundleFields, std::optional<std::string> hash = std::nullopt) {
        // bundleFields is raw JSON placed right after the location, so it must start with a comma,
        // as in , "size": 3. An empty string gives a bundle without size and hash.
        const std::string text = R"({"id": "catalog_remote", "bundles": [{"name": "note",
            "location": "https://cdn.invalid/x/note.json")" +
                                 bundleFields + R"(}], "assets": [{"key": "Remote/Note", "kind": "record",
            "labels": ["Notes"], "bundle": "note"}]})";
        Serve("catalog_remote.json", text);
        // The default digest is taken over exactly the bytes served, so the catalogue passes its
        // own check and a test can look at the bundle alone.
        Serve("catalog_remote.hash", hash.value_or(engine::Md5::HexDigest(text)));
    }
    // A name that was never requested reads as 0, because the map creates the missing entry.
    int Requests(const std::string& name) {
        std::lock_guard lock(mutex_);
        return requests_[name];
    }
    // Message and status are read before Release. On success the message is overwritten with an
    // empty string, so one variable can serve several calls.
    AsyncOperationStatus Update(std::string* why = nullptr) {
        auto h = ContentSystem::UpdateCatalogs({"catalog_remote"});
        Await(h);
        if (why) *why = Describe(h.OperationException());
        const auto status = h.Status();
        h.Release();
        return status;
    }

    engine::test::LoopbackPeer peer_;
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> requests_;
};

TEST_F(ContentUpdateChecks, ACatalogueIsTakenOnlyWhenItsTextMatchesItsPublishedHash) {
    Init();
    // The given hash is well formed but not that of the text. No test step here loads the note, so
    // the bundle's own size and hash play no part.
    ServeCatalogue(R"(, "size": 3, "hash": "0cc175b9c0f1b6a831c399e269772661")",
                   "0123456789abcdef0123456789abcdef");
    std::string why;
    EXPECT_EQ(Update(&why), AsyncOperationStatus::Failed);
    EXPECT_NE(why.find("does not match its published hash"), std::string::npos) << why;
    // A refused catalogue leaves no trace: no hash in use, no file on the disk and no entry to
    // find.
    EXPECT_TRUE(ContentSystem::CatalogHash("catalog_remote").empty());
    EXPECT_FALSE(fs::exists(cache_.path() / "Catalogs" / "catalog_remote.json"));
    EXPECT_EQ(ContentSystem::FindEntry("Remote/Note"), nullptr);

    // The hash in capitals is the same hash.
    ServeCatalogue(R"(, "size": 3, "hash": "0cc175b9c0f1b6a831c399e269772661")");
    std::string published = files_["catalog_remote.hash"];
    // toupper is defined only for values that fit an unsigned char, hence the cast before the
    // call.
    for (char& c : published) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Serve("catalog_remote.hash", published);
    ASSERT_EQ(Update(&why), AsyncOperationStatus::Succeeded) << why;
    EXPECT_NE(ContentSystem::FindEntry("Remote/Note"), nullptr);

    // A cached copy changed on the disk is not taken at the next start: it is fetched again.
    {
        std::ofstream out(cache_.path() / "Catalogs" / "catalog_remote.json", std::ios::app);
        // A trailing space changes the digest but leaves the JSON valid, so only the comparison of
        // hashes can reject the file.
        out << " ";
    }
    ContentSystem::Shutdown();
    auto log = std::make_shared<engine::CaptureSink>();
    // The sink is in place before Init because the cached catalogue is read, and reported, during
    // the start.
    engine::Debug::AddSink(log);
    Init();
    engine::Debug::RemoveSink(log);
    // Init fetches nothing in its place: the hash stays empty until an update is requested.
    EXPECT_TRUE(ContentSystem::CatalogHash("catalog_remote").empty());
    EXPECT_EQ(log->Count("Cached catalogue \"catalog_remote\" is unusable"), 1);
}

TEST_F(ContentUpdateChecks, ABundleIsDownloadedOnlyAgainstTheSizeAndMd5ItsCatalogueGives) {
    const std::string note = R"({"title": "hello"})";
    const std::string md5 = engine::Md5::HexDigest(note);
    const std::string size = std::to_string(note.size());
    Serve("note.json", note);
    // requested tells whether the bundle may be asked for at all. Without both size and MD5 the
    // load must fail before any request; with both, the bytes are fetched and then have to match.
    // The note has 18 bytes, so the larger size claims 23.
    const struct {
        const char* name;
        std::string fields;
        bool requested;
        const char* why;  // empty: taken
    } cases[] = {
        {"neither", "", false, "gives no size and MD5"},
        {"a size only", ", \"size\": " + size, false, "gives no size and MD5"},
        {"an MD5 only", ", \"hash\": \"" + md5 + "\"", false, "gives no size and MD5"},
        {"another MD5", ", \"size\": " + size + ", \"hash\": \"" + engine::Md5::HexDigest("x") + "\"", true,
         "has hash"},
        {"a larger size", ", \"size\": " + std::to_string(note.size() + 5) + ", \"hash\": \"" + md5 + "\"",
         true, "bytes, the catalogue says"},
        {"a smaller size", ", \"size\": 4, \"hash\": \"" + md5 + "\"", true, "failed"},
        {"both", ", \"size\": " + size + ", \"hash\": \"" + md5 + "\"", true, ""},
    };
    // The rounds share one cache folder, so a bundle stored in one would still be on the disk in
    // the next; the case that succeeds stands last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentSystem::Shutdown();
        Init();
        ServeCatalogue(c.fields);
        std::string why;
        // The update succeeds in each case, since the catalogue matches its published hash.
        // Missing or wrong bundle fields come to light only when the bundle is needed.
        ASSERT_EQ(Update(&why), AsyncOperationStatus::Succeeded) << why;
        // The counter runs on across the cases, so only the difference belongs to this one.
        const int before = Requests("note.json");
        auto load = ContentSystem::LoadAssetAsync<std::string>("Remote/Note");
        Await(load);
        EXPECT_EQ(Requests("note.json") - before, c.requested ? 1 : 0);
        if (*c.why == '\0') {
            ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded) << Describe(load.OperationException());
            EXPECT_EQ(*load.Result(), note);
        } else {
            EXPECT_EQ(load.Status(), AsyncOperationStatus::Failed);
            EXPECT_NE(Describe(load.OperationException()).find(c.why), std::string::npos)
                << Describe(load.OperationException());
            std::error_code ec;
            for (const auto& f : fs::directory_iterator(cache_.path() / "Bundles", ec))
                EXPECT_NE(f.path().filename().string().rfind("note", 0), 0u) << f.path();
        }
        load.Release();
    }
}

TEST_F(ContentUpdateChecks, PlainHttpIsFetchedOnlyFromThisMachineUnlessTheGameAllowsAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"https://cdn.example/x.json", true},
        {"http://127.0.0.1:9/x.json", true},
        {"http://localhost/x.json", true},
        {"http://[::1]:80/x.json", true},
        {"http://cdn.example/x.json", false},
        {"http://127.0.0.1.evil.test/x.json", false},
        {"http://127.0.0.1@evil.test/x.json", false},
        {"ftp://cdn.example/x.json", false},
        {"catalog_remote.json", false},
    };
    // Asked before Init, so the rule works without a running content system.
    for (const auto& [url, allowed] : cases) EXPECT_EQ(ContentSystem::IsAllowedLocation(url), allowed) << url;

    // A package URL on a plain http host afar: nothing is asked of it.
    ContentTest::Init();
    // Replaces the address after the start without the peer's transform. The catalogue's location
    // is https, so the refusal shows that the check applies to the transformed address.
    ContentSystem::SetInternalIdTransform([](const engine::ContentLocation& l) {
        return "http://content.example.invalid/p/" + l.internalId.substr(l.internalId.find_last_of('/') + 1);
    });
    auto check = ContentSystem::CheckForCatalogUpdates();
    Await(check);
    EXPECT_EQ(check.Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(Describe(check.OperationException()).find("plain http from content.example.invalid"),
              std::string::npos)
        << Describe(check.OperationException());
    check.Release();

    // The game names its own hosts: its policy decides.
    std::vector<std::string> asked;
    // The policy replaces the built-in rule: its false refuses even an https address. It writes to
    // asked by reference, so it has to be removed before that local goes.
    ContentSystem::SetLocationPolicy([&](std::string_view url, std::string*) {
        asked.emplace_back(url);
        return false;
    });
    EXPECT_FALSE(ContentSystem::IsAllowedLocation("https://cdn.example/x.json"));
    EXPECT_EQ(asked, std::vector<std::string>{"https://cdn.example/x.json"});
    // A null policy brings the built-in rule back, and the same address is allowed again.
    ContentSystem::SetLocationPolicy(nullptr);
    EXPECT_TRUE(ContentSystem::IsAllowedLocation("https://cdn.example/x.json"));
}
