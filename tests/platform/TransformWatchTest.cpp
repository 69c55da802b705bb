#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Object.h"

namespace {

class TransformWatch : public EngineTest {
protected:
    // What the changed list holds now, taken (and so emptied).
    static std::vector<Transform*> Take() {
        const auto& changed = Transform::TakeChanged();
        return {changed.begin(), changed.end()};
    }
    static bool Has(const std::vector<Transform*>& list, Transform* t) {
        return std::count(list.begin(), list.end(), t) == 1;
    }
};

// Every change of a watched transform's world pose lists it once: its own moves, a parent's, a grandparent's
// while the child is still stale from before, a new parent; nothing is listed twice or without a change.
TEST_F(TransformWatch, ListsEachWatchedTransformOnceForEveryKindOfChange) {
    auto* root = SceneObject::Create("root")->transform();
    auto* mid = SceneObject::Create("mid", root)->transform();
    auto* leaf = SceneObject::Create("leaf", mid)->transform();
    auto* other = SceneObject::Create("other")->transform();
    leaf->Watch();
    Take();  // a new watch starts listed
    EXPECT_TRUE(Take().empty());

    leaf->SetLocalPosition({1, 0, 0});
    leaf->SetLocalPosition({2, 0, 0});
    auto once = Take();
    EXPECT_EQ(once.size(), 1u);
    EXPECT_TRUE(Has(once, leaf));
    EXPECT_EQ(leaf->position(), Vector3(2, 0, 0));

    // The parent chain stale above a clean leaf, then moved again before anyone reads the leaf.
    mid->SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(Has(Take(), leaf));
    root->SetLocalPosition({0, 0, 5});
    root->SetLocalPosition({0, 0, 6});
    mid->SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(Has(Take(), leaf));
    // Taking refreshed it: the next move up the chain reaches it again.
    root->SetLocalPosition({0, 0, 7});
    EXPECT_TRUE(Has(Take(), leaf));
    EXPECT_EQ(leaf->position(), Vector3(2, 2, 7));

    leaf->SetParent(other, false);
    EXPECT_TRUE(Has(Take(), leaf));
    mid->SetLocalPosition({0, 3, 0});  // no longer its parent
    EXPECT_TRUE(Take().empty());
    other->SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_TRUE(Has(Take(), leaf));
}

// Watches count; an unwatched or destroyed transform leaves the list at once, the others keep their places.
TEST_F(TransformWatch, UnwatchAndDestroyLeaveTheListAndWatchesCount) {
    std::vector<Transform*> ts;
    for (int i = 0; i < 4; ++i) {
        ts.push_back(SceneObject::Create("t")->transform());
        ts.back()->Watch();
    }
    ts[0]->Watch();  // a second watcher
    Take();
    for (Transform* t : ts) t->SetLocalPosition({1, 0, 0});
    ts[0]->Unwatch();  // one watcher left
    ts[1]->Unwatch();
    EXPECT_FALSE(ts[1]->watched());
    Destroy(ts[2]->gameObject());
    Engine::RunFrames(1);
    auto left = Take();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_TRUE(Has(left, ts[0]));
    EXPECT_TRUE(Has(left, ts[3]));
    ts[1]->SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(Take().empty());
    ts[0]->Unwatch();
    ts[3]->Unwatch();
}

}  // namespace
