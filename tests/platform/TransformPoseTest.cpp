#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "support/EngineFixture.h"
#include "platform/core/Object.h"

namespace {

// The world pose worked out afresh from the local poses up the chain, in the engine's own order of products,
// so that a pose refreshed when it should be matches it bit for bit and a stale one does not.
struct Pose {
    Matrix4x4 world;
    Quaternion rotation;
};

Pose Reference(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    if (!t->parent()) return {local, t->localRotation()};
    Pose p = Reference(t->parent());
    return {p.world * local, (p.rotation * t->localRotation()).normalized()};
}

bool SameBits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a.m, &b.m, sizeof a.m) == 0; }
bool SameBits(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Reads the pose every way a caller can and checks it against the reference.
void ExpectFresh(Transform* t) {
    const Pose want = Reference(t);
    SCOPED_TRACE(t->gameObject()->name);
    EXPECT_TRUE(SameBits(t->rotation(), want.rotation));
    EXPECT_TRUE(SameBits(t->position(), want.world.GetPosition()));
    EXPECT_TRUE(SameBits(t->localToWorldMatrix(), want.world));
}

class TransformPose : public EngineTest {};

// A rig's pattern: a write high up marks the hand and its fingers stale; a read of the hand cleans its chain
// alone, so the next write high up must still reach the hand, and the fingers (never read) stay stale.
TEST_F(TransformPose, AReadBetweenWritesLeavesEveryPoseBelowTheNextWriteStale) {
    auto* spine = SceneObject::Create("spine")->transform();
    auto* arm = SceneObject::Create("arm", spine)->transform();
    auto* hand = SceneObject::Create("hand", arm)->transform();
    auto* head = SceneObject::Create("head", spine)->transform();
    std::vector<Transform*> fingers;
    for (int i = 0; i < 5; ++i) {
        fingers.push_back(SceneObject::Create("finger", hand)->transform());
        fingers.back()->SetLocalPosition({0.02f * static_cast<float>(i), 0.1f, 0});
    }
    auto* tip = SceneObject::Create("tip", fingers[2])->transform();
    arm->SetLocalPosition({0.3f, 0, 0});
    hand->SetLocalPosition({0.25f, 0, 0});
    tip->SetLocalPosition({0, 0.03f, 0});
    for (Transform* t : {spine, arm, hand, head, tip}) ExpectFresh(t);  // all clean

    spine->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    ExpectFresh(hand);
    const uint64_t handCount = hand->changeCount();
    spine->SetLocalRotation(Quaternion::Euler(0, 60, 0));
    EXPECT_NE(hand->changeCount(), handCount);  // read, then a parent moved: the reader sees it
    arm->SetLocalScale({2, 2, 2});
    ExpectFresh(tip);
    ExpectFresh(head);
    spine->SetPosition({1, 2, 3});
    for (Transform* t : fingers) ExpectFresh(t);
    ExpectFresh(tip);

    // Physics notes the count of a body's child collider right after moving the body, without reading the
    // child: every later move of the body must still move that count, whichever way the child came under it.
    auto* grip = SceneObject::Create("grip")->transform();
    grip->Watch();
    grip->SetParent(hand, false);  // watched before it came under the hand
    fingers[0]->Watch();           // watched under it
    for (Transform* child : {fingers[0], grip}) {
        ExpectFresh(hand);
        hand->SetLocalPosition({0.25f, 0.01f, 0});
        const uint64_t noted = child->changeCount();
        ExpectFresh(hand);  // the hand is read, the child left stale
        hand->SetLocalPosition({0.25f, 0.02f, 0});
        EXPECT_NE(child->changeCount(), noted) << child->gameObject()->name;
    }
    grip->Unwatch();
    fingers[0]->Unwatch();
}

// Every kind of change mixed with reads of a few poses at a time, on a tree with a node of more children than
// a word has bits: after each step the poses read are fresh, a watched transform whose world pose changed is
// listed, and a reader's noted count moved if the pose it read has changed since.
TEST_F(TransformPose, RandomChangesAndReadsAlwaysSeeTheFreshPose) {
    std::mt19937 rng(1234);
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };

    std::vector<Transform*> all;
    auto* root = SceneObject::Create("root")->transform();
    all.push_back(root);
    for (int i = 0; i < 40; ++i)
        all.push_back(SceneObject::Create("n" + std::to_string(i), all[pick(all.size())])->transform());
    auto* wide = SceneObject::Create("wide", all[3])->transform();
    all.push_back(wide);
    for (int i = 0; i < 70; ++i) all.push_back(SceneObject::Create("w" + std::to_string(i), wide)->transform());
    for (Transform* t : all) t->SetLocalPosition({value(-1, 1), value(-1, 1), value(-1, 1)});

    std::vector<Transform*> watched;
    for (size_t i = 0; i < all.size(); i += 7) {
        all[i]->Watch();
        watched.push_back(all[i]);
    }
    std::map<Transform*, Matrix4x4> atTake;
    auto take = [&] {
        const auto& changed = Transform::TakeChanged();
        for (Transform* w : watched) {
            const Matrix4x4 now = Reference(w).world;
            if (atTake.count(w) && !SameBits(atTake[w], now)) {
                EXPECT_EQ(std::count(changed.begin(), changed.end(), w), 1) << w->gameObject()->name;
            }
            atTake[w] = now;
        }
    };
    take();
    std::map<Transform*, std::pair<uint64_t, Matrix4x4>> noted;

    for (int step = 0; step < 3000; ++step) {
        Transform* t = all[pick(all.size())];
        switch (pick(9)) {
            case 0: t->SetLocalPosition({value(-1, 1), value(-1, 1), value(-1, 1)}); break;
            case 1: t->SetLocalRotation(Quaternion::Euler(value(0, 360), value(0, 360), value(0, 360))); break;
            case 2: t->SetLocalScale({value(0.5f, 2), value(0.5f, 2), value(0.5f, 2)}); break;
            case 3: t->SetPositionAndRotation({value(-3, 3), value(-3, 3), value(-3, 3)}, Quaternion::Euler(0, value(0, 360), 0)); break;
            case 4: {
                Transform* to = all[pick(all.size())];
                if (to != root && t != root && !to->IsChildOf(t)) t->SetParent(to, pick(2) == 0);
                break;
            }
            case 5: t->SetSiblingIndex(static_cast<int>(pick(4))); break;
            case 6:
                if (t != root && t != wide && t->childCount() == 0 && !t->watched()) {
                    all.erase(std::find(all.begin(), all.end(), t));
                    noted.erase(t);
                    DestroyImmediate(t->gameObject());
                }
                break;
            case 7: take(); break;
            default: break;
        }
        for (int r = 0; r < 3; ++r) {
            Transform* read = all[pick(all.size())];
            ExpectFresh(read);
            noted[read] = {read->changeCount(), Reference(read).world};
        }
        for (auto& [n, seen] : noted)
            if (!SameBits(seen.second, Reference(n).world)) {
                EXPECT_NE(n->changeCount(), seen.first) << n->gameObject()->name;
            }
        if (HasFailure()) break;
        if (step % 500 == 499)
            for (Transform* a : all) ExpectFresh(a);
    }
    for (Transform* w : watched) w->Unwatch();
}

}  // namespace
