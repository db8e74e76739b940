// Single and additive loads, the persistent area, load notices and deferred loads inside a frame.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

class SceneManagerTest : public testing_support::RuntimeTest {
  protected:
    // Registers the builders but loads none, so each test begins with the load it needs. The
    // builders ignore their Scene argument: objects they create belong to the scene being loaded,
    // even when an additive load leaves another scene active.
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::RegisterScene("First", [](engine::Scene&) { GameObject::Create("FirstRoot"); });
        SceneManager::RegisterScene("Second", [](engine::Scene&) { GameObject::Create("SecondRoot"); });
        SceneManager::RegisterScene("Overlay", [](engine::Scene&) { GameObject::Create("OverlayRoot"); });
    }
};

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("First");
    // Kept as a Ref because the object dies in the next load; the Ref then reads as empty, where a
    // raw pointer would dangle.
    engine::Ref<GameObject> first = GameObject::Find("FirstRoot");
    auto* keeper = GameObject::Create("Keeper");
    auto* keptChild = GameObject::Create("KeptChild", keeper->transform());
    // Moves the whole tree under keeper to the persistent scene, which is why KeptChild survives
    // as well without a call of its own.
    engine::Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());

    SceneManager::LoadScene("Second");
    EXPECT_FALSE(first) << "objects of the old scene are destroyed";
    EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("KeptChild"), keptChild);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    // The persistent scene is not counted, although Keeper still lives in it.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// For a child the call logs a warning and changes nothing, so the child stays with its parent and
// goes when the single load replaces First.
TEST_F(SceneManagerTest, DontDestroyOnLoadOfAChildWarnsAndKeepsNothing) {
    SceneManager::LoadScene("First");
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent->transform());
    engine::Object::DontDestroyOnLoad(child);
    EXPECT_EQ(log_->Count("only works for root objects"), 1);
    engine::Ref<GameObject> ref = child;
    SceneManager::LoadScene("Second");
    EXPECT_FALSE(ref);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndUnloadDestroysItsObjects) {
    std::vector<std::string> loaded, unloaded;
    // Both delegates are kept in variables so that the same ones can be handed to Unsubscribe
    // below.
    auto onLoaded =
        engine::Delegate<void(engine::Scene*, LoadSceneMode)>([&](engine::Scene* s, LoadSceneMode m) {
            loaded.push_back(s->name() + (m == LoadSceneMode::Single ? ":S" : ":A"));
        });
    auto onUnloaded =
        engine::Delegate<void(engine::Scene*)>([&](engine::Scene* s) { unloaded.push_back(s->name()); });
    SceneManager::sceneLoaded.Subscribe(onLoaded);
    SceneManager::sceneUnloaded.Subscribe(onUnloaded);

    SceneManager::LoadScene("First");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    engine::Ref<GameObject> overlay = GameObject::Find("OverlayRoot");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->scene()->name(), "Overlay");
    // Outside a frame the unload takes effect at once, so the Ref is empty on the next line. The
    // second call returns false because Overlay is no longer loaded.
    EXPECT_TRUE(SceneManager::UnloadScene("Overlay"));
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(SceneManager::UnloadScene("Overlay"));

    // The handlers capture this test's local vectors by reference, while the events are static and
    // outlive them.
    SceneManager::sceneLoaded.Unsubscribe(onLoaded);
    SceneManager::sceneUnloaded.Unsubscribe(onUnloaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"First:S", "Overlay:A"}));
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Overlay"}));
}

// Inside a frame LoadScene is put off until the frame's end, so LateUpdate still finds FirstRoot
// although Update has already asked for Second.
TEST_F(SceneManagerTest, LoadDuringAFrameHappensAtItsEndAndAsyncLoadCompletes) {
    SceneManager::LoadScene("First");
    struct Loader : engine::ComponentBase<Loader> {
        void Update() override { SceneManager::LoadScene("Second"); }
        void LateUpdate() override { sawFirstInLateUpdate = GameObject::Find("FirstRoot") != nullptr; }
        bool sawFirstInLateUpdate = false;
    };
    auto keep = GameObject::Create("Loader");
    // The loader has to outlive the switch it requests, because the test reads its flag after
    // First has been replaced.
    engine::Object::DontDestroyOnLoad(keep);
    auto* loader = keep->AddComponent<Loader>();
    engine::Runtime::Step(0.016f);
    EXPECT_TRUE(loader->sawFirstInLateUpdate);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    // Left enabled, its Update would ask for Second again in the next step and compete with the
    // load of First below.
    loader->SetEnabled(false);

    auto task = SceneManager::LoadSceneAsync("First");
    // Unlike LoadScene, the async load does not finish within the call even outside a frame; one
    // step completes it.
    EXPECT_FALSE(task.IsCompleted());
    engine::Runtime::Step(0.016f);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
}

// Loading an unregistered name reports one log line and does not throw.
TEST_F(SceneManagerTest, UnknownSceneIsAnErrorLine) {
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(log_->Count("Scene 'Nowhere' is not registered"), 1);
}

}  // namespace
