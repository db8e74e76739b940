/*
 * Checks that an asset loaded into a named slot of an owner is held exactly as long as it should
 * be, and given back once. Loads are stopped at gates that the test opens, so it decides which
 * finishes first, and the content system's reference counts show who still holds what. A load
 * begun for a slot outdates earlier ones there, and so does a release; an outdated load answers
 * null and returns its asset. The last test drives the owner's scope directly with leases that
 * count their disposals.
 */
#include "game/Core/AddressableAssetHelper.h"

#include "engine/async/Async.h"
#include "engine/content/ContentSystem.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

using game::AddressableAssetHelper;
using game::AddressableAssetOwnerScope;

// Holds the bytes of the loaded file as text, so "A" or "B" tells which asset arrived.
struct Picture {
    std::string text;
};

class Owner : public engine::ComponentBase<Owner> {};

// Content whose loads finish when the test opens their gate, so the order of arrival is the test's.
class AssetLeaseTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Content is shut down first so that Initialize below starts afresh with this test's
        // catalog and cache folder.
        engine::ContentSystem::Shutdown();
        override_.WriteFile("ContentCatalog.json", R"({"id": "t", "assets": [
            {"key": "a", "kind": "sprite", "location": "a.txt"},
            {"key": "b", "kind": "sprite", "location": "b.txt"}]})");
        override_.WriteFile("a.txt", "A");
        override_.WriteFile("b.txt", "B");
        engine::Resources::SetOverrideDir(override_.path());
        engine::ContentSettings settings;
        settings.cacheFolder = dataDir_.Subdir("cache");
        engine::ContentSystem::Initialize(settings);
        engine::ContentSystem::RegisterAsyncLoader<Picture>(
            [this](engine::ContentData data) -> engine::Task<std::shared_ptr<Picture>> {
                // The gate belongs to the key, not to one load, and is created closed on first
                // use. Once opened it stays open, so a later load of the same key would pass
                // straight through.
                co_await gates_[data.key].Task();
                co_return std::make_shared<Picture>(
                    Picture{std::string(data.bytes.begin(), data.bytes.end())});
            });
        owner_ = engine::GameObject::Create("owner")->AddComponent<Owner>();
    }
    void TearDown() override {
        engine::ContentSystem::Shutdown();
        engine::Resources::SetOverrideDir(std::nullopt);
        RuntimeTest::TearDown();
    }
    engine::Task<std::shared_ptr<Picture>> Load(const std::string& key, const std::string& slot,
                                                engine::CancellationToken token = {}) {
        // The helper receives a pointer to this element. A deque keeps its elements in place when
        // more are added at the end, while a vector could move them under a load still running.
        refs_.emplace_back(key);
        return AddressableAssetHelper::LoadAssetReference<Picture>(&refs_.back(), owner_, slot, token);
    }
    void Open(const std::string& key) {
        gates_[key].TrySetResult();
        // The frames give the waiting loader and then the helper time to run on before the test
        // checks anything.
        StepFrames(3);
    }
    static int Refs(const std::string& key) { return engine::ContentSystem::ReferenceCount(key); }
    AddressableAssetOwnerScope* Scope() { return owner_->GetComponent<AddressableAssetOwnerScope>(); }

    testing_support::TempDir override_{"lease-content"};
    std::map<std::string, engine::CompletionSource<void>> gates_;
    std::deque<engine::AssetReference> refs_;
    Owner* owner_ = nullptr;
};

TEST_F(AssetLeaseTest, TheNewerOfTwoLoadsIntoOneSlotWinsWhateverOrderTheyFinishIn) {
    auto first = Load("a", "photo");
    auto second = Load("b", "photo");
    StepFrames(2);
    // The newer load finishes first and takes the slot. When "a" arrives afterwards it is already
    // outdated, so it must not push "b" out.
    Open("b");
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result()->text, "B");
    EXPECT_FALSE(first.IsCompleted());
    Open("a");
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_EQ(Refs("a"), 0) << "the stale asset is given back at once";
    EXPECT_EQ(Refs("b"), 1);

    // A new load replaces the held asset only once it is committed.
    gates_.erase("a");
    // The gate of "a" was opened earlier, so it had to be erased for this load to wait; the loader
    // makes a new closed one.
    auto third = Load("a", "photo");
    StepFrames(2);
    EXPECT_EQ(Refs("b"), 1);
    Open("a");
    EXPECT_EQ(third.Result()->text, "A");
    EXPECT_EQ(Refs("b"), 0);
    EXPECT_EQ(Refs("a"), 1);
    AddressableAssetHelper::Release(owner_, "photo");
    EXPECT_EQ(Refs("a"), 0);
}

TEST_F(AssetLeaseTest, AReleaseOrACancellationDuringALoadMakesItAnswerNone) {
    auto released = Load("a", "one");
    StepFrames(2);
    // Nothing is held yet, but the release still outdates the running load, so the asset is
    // refused when it arrives.
    AddressableAssetHelper::Release(owner_, "one");

    engine::CancellationTokenSource cancel;
    auto cancelled = Load("b", "two", cancel.Token());
    StepFrames(2);
    cancel.Cancel();
    StepFrames(1);
    // The gate of "b" is still closed here: a cancelled load answers at once and does not wait for
    // its content.
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(cancelled.Result(), nullptr);

    Open("a");
    Open("b");
    ASSERT_TRUE(released.IsCompleted());
    EXPECT_EQ(released.Result(), nullptr);
    EXPECT_EQ(Refs("a"), 0);
    EXPECT_EQ(Refs("b"), 0) << "the cancelled load gives its asset back when it arrives";
    EXPECT_EQ(log_->Count("[AddressableAssetHelper]"), 0) << "neither is logged";
}

TEST_F(AssetLeaseTest, DestroyingTheOwnerReleasesEverySlotAndLateLoadsAnswerNone) {
    auto held = Load("a", "held");
    Open("a");
    ASSERT_NE(held.Result(), nullptr);
    // At the moment of destruction one slot holds an asset and another is still loading, so both
    // ways of giving back are covered.
    auto late = Load("b", "late");
    StepFrames(2);

    engine::Object::Destroy(owner_->gameObject());
    StepFrames(1);
    EXPECT_EQ(Refs("a"), 0);
    // The content arrives with no owner left to hold it, so its reference has to be returned by
    // the load itself.
    Open("b");
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result(), nullptr);
    EXPECT_EQ(Refs("b"), 0);
}

TEST_F(AssetLeaseTest, InvalidRequestsAreLoggedAndAddNoScope) {
    engine::AssetReference good("a"), blank("  ");
    struct Case {
        const engine::AssetReference* ref;
        engine::Component* owner;
        std::string slot;
        const char* warning;
    };
    // A missing reference, a missing owner and an empty slot share one warning; a key of only
    // blanks passes that check and fails the one on the key.
    std::vector<Case> cases = {
        {nullptr, owner_, "s", "[AddressableAssetHelper] Invalid load request. Type=Picture, slot=s"},
        {&good, nullptr, "s", "[AddressableAssetHelper] Invalid load request. Type=Picture, slot=s"},
        {&good, owner_, "", "[AddressableAssetHelper] Invalid load request. Type=Picture, slot="},
        {&blank, owner_, "s", "[AddressableAssetHelper] Invalid runtime key. Type=Picture, slot=s"},
    };
    for (const auto& c : cases) {
        auto t = AddressableAssetHelper::LoadAssetReference<Picture>(c.ref, c.owner, c.slot);
        // No frame is stepped, so an invalid request must come back already completed.
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.Result(), nullptr);
        EXPECT_EQ(log_->Count(c.warning), 1) << c.warning;
        // The first two rows expect the same text, so without clearing the second would count 2.
        log_->Clear();
    }
    // Releasing on an owner that has no scope must do nothing, and must not create one either.
    AddressableAssetHelper::Release(owner_, "s");
    AddressableAssetHelper::ReleaseAll(owner_);
    EXPECT_EQ(Scope(), nullptr);
}

// A lease stand-in that counts its disposals.
struct CountingLease : game::IDisposable {
    int disposed = 0;
    void Dispose() override { ++disposed; }
};

TEST_F(AssetLeaseTest, TheScopeDisposesEachLeaseExactlyOnce) {
    auto* scope = owner_->gameObject()->AddComponent<AddressableAssetOwnerScope>();
    auto stale = std::make_shared<CountingLease>(), held = std::make_shared<CountingLease>(),
         replaced = std::make_shared<CountingLease>(), other = std::make_shared<CountingLease>();

    int v1 = scope->BeginRequest("s");
    int v2 = scope->BeginRequest("s");
    EXPECT_EQ(v2, v1 + 1);
    // The second request moved the slot past v1, so this commit is refused. The scope then
    // disposes the lease itself; the caller does not have to.
    EXPECT_FALSE(scope->TryCommit("s", v1, stale));
    EXPECT_FALSE(scope->TryCommit("missing", 1, std::make_shared<CountingLease>()));
    // The version is current, so it is the null lease that is refused.
    EXPECT_FALSE(scope->TryCommit("s", v2, nullptr));
    EXPECT_TRUE(scope->TryCommit("s", v2, replaced));
    EXPECT_TRUE(scope->TryCommit("s", v2, held));  // same version: the newer lease replaces
    EXPECT_TRUE(scope->TryCommit("t", scope->BeginRequest("t"), other));
    EXPECT_EQ(stale->disposed, 1);
    EXPECT_EQ(replaced->disposed, 1);
    EXPECT_EQ(held->disposed, 0);

    // The second release finds the slot empty and must not dispose again; the empty name is
    // ignored.
    scope->Release("s");
    scope->Release("s");
    scope->Release("");
    EXPECT_EQ(held->disposed, 1);
    // If v1 is 1, v2 is 2 and the two releases of "s" bring the version to 4. This is what
    // outdates a load still running when its slot is released.
    EXPECT_EQ(scope->Slot("s")->Version, v2 + 2) << "every release counts as a request";

    // Only "t" still holds a lease, so destroying the owner disposes that one, while those already
    // disposed stay at 1.
    engine::Object::Destroy(owner_->gameObject());
    StepFrames(1);
    EXPECT_EQ(other->disposed, 1);
    EXPECT_EQ(held->disposed, 1);
    EXPECT_EQ(stale->disposed, 1);
}

}  // namespace
