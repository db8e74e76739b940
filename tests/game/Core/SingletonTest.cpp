/*
 * Checks that a class has one instance at a time, first for components on game objects and then
 * for plain objects that need no engine. The component tests register scenes as callbacks that
 * build objects, load them through the fixture, and then ask Instance() or Existing(). The value
 * member tells copies apart: a number set by the test marks a known copy, and 0 marks one newly
 * created on demand. BoardManager lives and dies with its scene, while SoundManager can outlive it
 * if its root object is persistent. The last two tests count constructor calls in globals, once
 * with racing threads and once with a constructor that throws.
 */
#include "game/Core/DontDestroy.h"
#include "game/Core/MonoSingleton.h"
#include "game/Core/Singleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using engine::GameObject;
using engine::SceneManager;

class BoardManager : public game::MonoSingleton<BoardManager> {
  public:
    int value = 0;
};

// The IDontDestroyOnLoad base is the only difference from BoardManager, so whatever their tests
// show differently comes from it.
class SoundManager : public game::MonoSingleton<SoundManager>, public game::IDontDestroyOnLoad {
  public:
    int value = 0;
};

class SingletonTest : public testing_support::RuntimeTest {
  protected:
    // Lets a single load happen and the destruction of the old scene finish.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        StepFrames(1);
    }
};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterTheClass) {
    BoardManager* first = BoardManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "BoardManager");
    // The second call has to find the first object. The count on the next line would show 2 if it
    // had made another.
    EXPECT_EQ(BoardManager::Instance(), first);
    EXPECT_EQ(GameObject::FindObjectsOfType<BoardManager>().size(), 1u);
}

TEST_F(SingletonTest, InstanceFindsTheManagerPlacedInTheScene) {
    SceneManager::RegisterScene("Placed", [](engine::Scene&) {
        GameObject::Create("Placed")->AddComponent<BoardManager>()->value = 7;
    });
    Load("Placed");
    // The 7 proves that the scene's own component was found, since one created by Instance() would
    // hold 0.
    EXPECT_EQ(BoardManager::Instance()->value, 7);
    EXPECT_EQ(GameObject::FindObjectsOfType<BoardManager>().size(), 1u);
}

TEST_F(SingletonTest, SecondCopyInASceneIsDestroyedWithItsObject) {
    SceneManager::RegisterScene("Twice", [](engine::Scene&) {
        // The order matters: A gets its manager first and is kept, so B's is the duplicate. The 1
        // read at the end confirms which of the two stayed.
        GameObject::Create("A")->AddComponent<BoardManager>()->value = 1;
        GameObject* b = GameObject::Create("B");
        b->AddComponent<BoardManager>()->value = 2;
        b->AddComponent<SoundManager>();  // goes with the duplicate's object
    });
    Load("Twice");
    // One more frame passes before B is looked for, so that a destruction put off to the end of a
    // frame is done by then.
    StepFrames(1);
    EXPECT_EQ(
        log_->Count("[MonoSingleton] Multiple instances of BoardManager detected. Destroying duplicate.",
                    engine::LogLevel::Warning),
        1);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(BoardManager::Instance()->value, 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<BoardManager>().size(), 1u);
}

TEST_F(SingletonTest, SceneManagerDiesWithItsSceneAndIsNeverReturnedDead) {
    SceneManager::RegisterScene("Level", [](engine::Scene&) {
        GameObject::Create("LevelBoard")->AddComponent<BoardManager>()->value = 3;
    });
    SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    Load("Level");
    // Held as a Ref because it turns false once its object is destroyed. A raw pointer could not
    // show that.
    engine::Ref<BoardManager> old = BoardManager::Instance();
    ASSERT_EQ(old->value, 3);

    Load("Empty");
    EXPECT_FALSE(old);
    BoardManager* fresh = BoardManager::Instance();
    EXPECT_NE(fresh, old.raw());
    // A 0 and not 3: the manager is a new one, made because the empty scene has none.
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(fresh->gameObject()->name(), "BoardManager");

    Load("Level");
    EXPECT_EQ(BoardManager::Instance()->value, 3);  // the new scene's own manager
}

// Existing() remembers a miss until the objects change; every way a manager can appear ends it.
TEST_F(SingletonTest, ExistingMissIsForgottenWhenAManagerAppears) {
    SceneManager::RegisterScene("Placed", [](engine::Scene&) {
        GameObject::Create("Placed")->AddComponent<BoardManager>()->value = 7;
    });
    // Each case brings a manager into being in its own way and names the value by which that
    // manager is recognised.
    struct Case {
        const char* how;
        std::function<void()> appear;
        int value;
    };
    const std::vector<Case> cases = {
        {"added to a live object",
         [] { GameObject::Create("Host")->AddComponent<BoardManager>()->value = 1; }, 1},
        {"its object activated",
         [] {
             GameObject* host = GameObject::Create("Sleeper");
             host->SetActive(false);
             host->AddComponent<BoardManager>()->value = 2;
             // While its object is inactive the manager is not found. This call also renews the
             // remembered miss just before the activation, so the activation itself has to end it.
             EXPECT_EQ(BoardManager::Existing(), nullptr);
             host->SetActive(true);
         },
         2},
        {"moved out from under an inactive parent",
         [] {
             GameObject* parent = GameObject::Create("Closed");
             parent->SetActive(false);
             // The child is not switched off itself, only its parent is. Taking it out from under
             // the parent makes it active without any SetActive call on it.
             GameObject* host = GameObject::Create("Child", parent->transform());
             host->AddComponent<BoardManager>()->value = 3;
             EXPECT_EQ(BoardManager::Existing(), nullptr);
             host->transform()->SetParent(nullptr);
         },
         3},
        {"placed in a loaded scene", [this] { Load("Placed"); }, 7},
    };
    SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The empty scene removes the manager left by the case before, so each case starts from a
        // real miss.
        Load("Empty");
        EXPECT_EQ(BoardManager::Existing(), nullptr);
        EXPECT_EQ(BoardManager::Existing(), nullptr);  // the remembered miss
        c.appear();
        // Asserted, not just expected, because the next line dereferences the result.
        ASSERT_NE(BoardManager::Existing(), nullptr);
        EXPECT_EQ(BoardManager::Existing()->value, c.value);
    }
}

TEST_F(SingletonTest, PersistentManagerCreatedOnDemandSurvivesSceneLoads) {
    SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    SoundManager* sound = SoundManager::Instance();
    sound->value = 5;
    // A manager made on demand is in the persistent scene from the start, before any load could
    // destroy it.
    EXPECT_TRUE(sound->gameObject()->scene()->isPersistent());
    Load("Empty");
    Load("Empty");
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(sound->value, 5);
}

TEST_F(SingletonTest, PersistentManagerUnderADontDestroyRootKeepsTheWholeRoot) {
    SceneManager::RegisterScene("Boot", [](engine::Scene&) {
        GameObject* root = GameObject::Create("Managers");
        GameObject::Create("Sound", root->transform())->AddComponent<SoundManager>()->value = 9;
        GameObject::Create("Other", root->transform());
        // The root gets its DontDestroy last, when the manager below it already exists. As no
        // warning is expected at the end, the search for a persistent root must not be settled
        // while the scene is still being built.
        root->AddComponent<game::DontDestroy>();
    });
    SceneManager::RegisterScene("Home", [](engine::Scene&) {});
    Load("Boot");
    Load("Home");
    GameObject* root = GameObject::Find("Managers");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->scene()->isPersistent());
    // Both children came along, also the one that has no manager: the root is kept as a whole.
    EXPECT_EQ(root->transform()->childCount(), 2);
    EXPECT_EQ(SoundManager::Instance()->value, 9);
    EXPECT_FALSE(log_->Contains("Persistent manager has no persistent root."));
}

TEST_F(SingletonTest, PersistentManagerUnderAPlainRootWarnsAndIsLost) {
    SceneManager::RegisterScene("Boot", [](engine::Scene&) {
        GameObject* root = GameObject::Create("PlainRoot");
        GameObject::Create("Sound", root->transform())->AddComponent<SoundManager>()->value = 9;
    });
    SceneManager::RegisterScene("Home", [](engine::Scene&) {});
    Load("Boot");
    EXPECT_EQ(log_->Count("[Sound] Persistent manager has no persistent root.", engine::LogLevel::Warning),
              1);
    // This still finds the scene's manager, the one with 9. After the next load the Ref is empty
    // and Instance() makes another with 0, so the state is gone, as the warning announced.
    engine::Ref<SoundManager> lost = SoundManager::Instance();
    Load("Home");
    EXPECT_FALSE(lost);
    EXPECT_EQ(SoundManager::Instance()->value, 0);
}

TEST_F(SingletonTest, ReenteredSceneWithADontDestroyRootKeepsTheFirstCopy) {
    SceneManager::RegisterScene("Boot", [](engine::Scene&) {
        GameObject* root = GameObject::Create("Managers");
        root->AddComponent<game::DontDestroy>();
        GameObject::Create("Sound", root->transform())->AddComponent<SoundManager>();
    });
    Load("Boot");
    SoundManager* first = SoundManager::Instance();
    first->value = 4;
    // The second load builds another Managers root with its own Sound. The duplicate root is
    // destroyed together with that child, so the first manager stays with its 4.
    Load("Boot");  // the retry path enters the boot scene again
    StepFrames(1);
    EXPECT_EQ(
        log_->Count("[MonoSingleton] Multiple instances of DontDestroy detected. Destroying duplicate."), 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<game::DontDestroy>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(first->value, 4);
}

// ---- Plain singletons ----------------------------------------------------------------------------

std::atomic<int> g_constructions{0};

class SlowManager : public game::Singleton<SlowManager> {
  public:
    SlowManager() {
        ++g_constructions;
        // Widens the window in which a second thread could construct another one.
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    }
};

TEST(PlainSingletonTest, ThreadsRacingOnFirstUseGetOneInstance) {
    constexpr int kThreads = 16;
    // The threads spin on this flag until all sixteen are started, so that their first calls fall
    // as close together as possible.
    std::atomic<bool> go{false};
    std::vector<SlowManager*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            // Each thread writes only its own element of a vector that is already at full size, so
            // no lock is needed. The joins come before the elements are read.
            seen[i] = &SlowManager::Instance();
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_constructions.load(), 1);
    for (SlowManager* p : seen) EXPECT_EQ(p, seen.front());
}

int g_attempts = 0;

class FlakyManager : public game::Singleton<FlakyManager> {
  public:
    FlakyManager() {
        // The count rises before the throw, so the second attempt sees 2 and succeeds.
        if (++g_attempts == 1) throw std::runtime_error("not yet");
    }
};

TEST(PlainSingletonTest, FailedConstructionIsRetriedByTheNextCall) {
    EXPECT_THROW(FlakyManager::Instance(), std::runtime_error);
    FlakyManager& made = FlakyManager::Instance();
    EXPECT_EQ(&FlakyManager::Instance(), &made);
    // One failed attempt and one good one. The third call to Instance() constructs nothing.
    EXPECT_EQ(g_attempts, 2);
}

}  // namespace
