// Transforms, lookups, sibling order, finding objects and cloning with re-pointed references.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class HierarchyTest : public testing_support::RuntimeTest {};

// Compares each axis within 1e-4, since composed rotations and scales leave float rounding that
// exact equality would reject.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Holds a reference of each shape that cloning must handle: an object, a component and a list.
// Awake copies value into awakeValue, so a test can tell whether value was set before or after
// waking; -1 means Awake has not run.
struct Pointer : engine::ComponentBase<Pointer> {
    engine::Ref<GameObject> target;
    engine::Ref<Pointer> peer;
    std::vector<engine::Ref<engine::Transform>> list;
    int value = 0;
    int awakeValue = -1;
    void Awake() override { awakeValue = value; }
};

// The child's local (1,0,0) is scaled to (2,0,0), turned 90 degrees about Y to (0,0,-2), then
// moved by the parent to (10,0,-2).
TEST_F(HierarchyTest, WorldPoseComposesParentAndKeepsWorldPositionOnReparent) {
    auto* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(child->transform()->position(), {10, 0, -2}));
    EXPECT_TRUE(Near(child->transform()->InverseTransformPoint(child->transform()->position()), {0, 0, 0}));

    auto* other = GameObject::Create("O");
    // With true the world position is kept and the local one recomputed. O sits at the origin
    // without rotation or scale, so the local position becomes (10,0,-2) too.
    child->transform()->SetParent(other->transform(), true);
    EXPECT_TRUE(Near(child->transform()->position(), {10, 0, -2}));
    // With false the local numbers are kept instead, so the child moves in the world: under P's
    // scale, turn and offset, (10,0,-2) lands at (6,0,-20).
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(Near(child->transform()->localPosition(), {10, 0, -2}));
}

TEST_F(HierarchyTest, FindByNameAndPathAndSiblingOrder) {
    auto* root = GameObject::Create("Root");
    auto* panel = GameObject::Create("Panel", root->transform());
    auto* title = GameObject::Create("Title", panel->transform());
    auto* b = GameObject::Create("B", root->transform());
    // The path is relative to the transform it is called on, so Root itself is not part of it.
    EXPECT_EQ(root->transform()->Find("Panel/Title"), title->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(panel->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsLastSibling();  // counted among its siblings, not its own children
    EXPECT_EQ(root->transform()->GetChild(1), b->transform());
    EXPECT_EQ(GameObject::Find("Title"), title);
    // Title's own active flag is untouched; it drops out of the search because its parent is
    // inactive.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Title"), nullptr) << "Find sees active objects only";
}

// Without an argument the search skips components on inactive objects; passing true includes them.
TEST_F(HierarchyTest, FindObjectsOfTypeHonoursInactiveFlag) {
    GameObject::Create("A")->AddComponent<Pointer>();
    auto* b = GameObject::Create("B");
    b->AddComponent<Pointer>();
    b->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectsOfType<Pointer>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Pointer>(true).size(), 2u);
}

// The two Pointers refer to each other and to Outside, so the copy has to separate references
// within the tree, which move to the clones, from those leading out, which keep their target.
TEST_F(HierarchyTest, InstantiateRepointsReferencesInsideTheCopiedTree) {
    auto* outside = GameObject::Create("Outside");
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    auto* p = root->AddComponent<Pointer>();
    auto* q = child->AddComponent<Pointer>();
    p->target = child;
    p->peer = q;
    p->list = {child->transform(), outside->transform()};
    // Root is active, so p already woke with value 0 and its awakeValue is 0. The 7 expected in
    // the clone can therefore come only from the clone's own Awake, not from a copied field.
    p->value = 7;
    q->target = outside;
    q->peer = p;

    auto* clone = engine::Instantiate(root);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Root(Clone)");
    auto* cp = clone->GetComponent<Pointer>();
    auto* cq = clone->transform()->Find("Child")->gameObject()->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cq, nullptr);
    EXPECT_NE(cp, p);
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->awakeValue, 7) << "fields are copied before the clone wakes";
    EXPECT_EQ(cp->target.get(), cq->gameObject());
    EXPECT_EQ(cp->peer.get(), cq);
    EXPECT_EQ(cp->list[0].get(), cq->transform());
    EXPECT_EQ(cp->list[1].get(), outside->transform()) << "references leaving the tree stay";
    EXPECT_EQ(cq->target.get(), outside);
    EXPECT_EQ(cq->peer.get(), cp);
    EXPECT_EQ(p->peer.get(), q) << "the original is untouched";
}

// The builder sets value after AddComponent, which on an active object would normally be too late
// for Awake. Reading 3 in awakeValue shows that Templates::Instantiate holds back waking until the
// builder has finished.
TEST_F(HierarchyTest, TemplatesBuildUnderAParentAndWakeAfterSetup) {
    engine::Templates::Register("Prefabs/Test", [] {
        auto* go = GameObject::Create("Test");
        go->AddComponent<Pointer>()->value = 3;
        return go;
    });
    auto* parent = GameObject::Create("Parent");
    auto* made = engine::Templates::Instantiate("Prefabs/Test", parent->transform());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    EXPECT_EQ(made->GetComponent<Pointer>()->awakeValue, 3);
    // An unknown path gives null and one log line rather than an exception.
    EXPECT_EQ(engine::Templates::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_EQ(log_->Count("No template at 'Prefabs/Missing'"), 1);
    engine::Templates::Clear();
}

// Both searches include the object they start from: leaf finds its own Pointer through
// GetComponentInParent. From mid, the upward search returns root's Pointer and ignores the one
// below on leaf.
TEST_F(HierarchyTest, GetComponentInChildrenAndParent) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    auto* p = leaf->AddComponent<Pointer>();
    EXPECT_EQ(root->GetComponentInChildren<Pointer>(), p);
    EXPECT_EQ(leaf->GetComponentInParent<Pointer>(), p);
    auto* rootPointer = root->AddComponent<Pointer>();
    EXPECT_EQ(mid->GetComponentInParent<Pointer>(), rootPointer);
    // Leaf is now inactive through mid, so the default search finds just root's Pointer, while
    // true finds both.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Pointer>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Pointer>(true).size(), 2u);
}

}  // namespace
