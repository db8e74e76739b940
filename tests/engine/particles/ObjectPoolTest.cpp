#include "engine/core/GameObject.h"
#include "engine/particles/ObjectPool.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Popup : public ComponentBase<Popup> {
  public:
    int gets = 0;
};

class ObjectPoolTest : public testing_support::RuntimeTest {
  protected:
    std::unique_ptr<ObjectPool<Popup>> MakePool(int maxIdle) {
        return std::make_unique<ObjectPool<Popup>>(
            [this] {
                ++created_;
                return GameObject::Create("Popup")->AddComponent<Popup>();
            },
            [](Popup* p) {
                ++p->gets;
                p->gameObject()->SetActive(true);
            },
            [](Popup* p) { p->gameObject()->SetActive(false); },
            [this](Popup* p) {
                ++destroyed_;
                Object::Destroy(p->gameObject());
            },
            true, 10, maxIdle);
    }
    int created_ = 0, destroyed_ = 0;
};

TEST_F(ObjectPoolTest, KeepsAtMostTheCapIdleAndDestroysTheSurplus) {
    auto pool = MakePool(10);
    std::vector<Popup*> out;
    for (int i = 0; i < 12; ++i) out.push_back(pool->Get());
    EXPECT_EQ(created_, 12);
    EXPECT_EQ(pool->CountActive(), 12);
    for (auto* p : out) pool->Release(p);
    EXPECT_EQ(pool->CountInactive(), 10);
    EXPECT_EQ(destroyed_, 2);
    EXPECT_EQ(pool->CountAll(), 10);
    EXPECT_FALSE(out[0]->gameObject()->activeSelf());
    Popup* again = pool->Get();
    EXPECT_EQ(created_, 12);  // reused
    EXPECT_EQ(again->gets, 2);
    EXPECT_TRUE(again->gameObject()->activeSelf());
}

TEST_F(ObjectPoolTest, DoubleReleaseIsLoggedAndIdleObjectsDestroyedElsewhereAreSkipped) {
    auto pool = MakePool(10);
    Popup* a = pool->Get();
    Popup* b = pool->Get();
    pool->Release(a);
    pool->Release(a);
    EXPECT_EQ(log_->Count("[ObjectPool]"), 1);
    EXPECT_EQ(pool->CountInactive(), 1);
    pool->Release(b);
    Object::DestroyImmediate(b->gameObject());
    Popup* next = pool->Get();
    EXPECT_EQ(next, a);
    Popup* fresh = pool->Get();
    EXPECT_NE(fresh, b);
    EXPECT_EQ(created_, 3);
}

}  // namespace
