/*
 * Checks small scene helpers, each on a scene built by hand inside its test: a two-point path, a
 * PID controller, mesh baking, bone rebinding, bounds, and setters for shadows and physics
 * materials. Piece() supplies the visible cubes. The baking tests use the same group type twice,
 * once with readable meshes and once with an unreadable one, to show which steps still happen when
 * the bake fails.
 */
#include "FrameFixture.h"
#include "frame/utils/GOBoundsCalculator.h"
#include "frame/utils/PhysicsMaterialSetter.h"
#include "frame/utils/RuntimeBakedGroup.h"
#include "frame/utils/RuntimeMeshBaker.h"
#include "frame/utils/ShadowcaserSwitcher.h"
#include "frame/utils/SimplePID.h"
#include "frame/utils/SimplePath.h"
#include "frame/utils/SkinnedMeshPlacer.h"
#include "platform/core/Scene.h"

class SceneUtilitiesTest : public FrameFixture {
protected:
    // Makes a visible cube with edges of length 1, so it reaches 0.5 to each side of the given
    // position. With readable set to false its mesh can't be used for baking.
    static MeshFilter* Piece(const char* name, Vector3 at, Transform* parent = nullptr, bool readable = true) {
        auto* o = SceneObject::Create(name, parent);
        o->transform()->SetPosition(at);
        auto* f = o->AddComponent<MeshFilter>();
        f->sharedMesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
        f->sharedMesh->isReadable = readable;
        o->AddComponent<MeshRenderer>();
        return f;
    }
};

TEST_F(SceneUtilitiesTest, APathClampsItsValueBetweenItsFirstTwoChildren) {
    SimplePath* path = nullptr;
    {
        // Holds back the component's start until the path and both its end points are in place.
        CreationBatch batch;
        auto* o = SceneObject::Create("path");
        SceneObject::Create("a", o->transform())->transform()->SetPosition({1, 0, 0});
        SceneObject::Create("b", o->transform())->transform()->SetPosition({1, 0, 10});
        path = o->AddComponent<SimplePath>();
    }
    struct Case {
        float value;
        float z;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 10}};
    for (const Case& c : cases) {
        Vector3 p = path->GetPositionOnPath(c.value);
        EXPECT_FLOAT_EQ(p.x, 1) << c.value;
        EXPECT_FLOAT_EQ(p.z, c.z) << c.value;
    }
}

TEST_F(SceneUtilitiesTest, PidTermsFollowTheErrorAndItsChange) {
    SimplePID proportional(1, 0, 0);
    for (float e : {3.0f, -2.0f, 0.5f}) EXPECT_FLOAT_EQ(proportional.Update(e, 0.02f), e);
    SimplePID pid;  // 1, 0, 0.2
    // The previous error starts at 0, so the first step sees a change of 1 in 0.1 s, a rate of 10:
    // 1 * 1 + 0.2 * 10 = 3.
    EXPECT_FLOAT_EQ(pid.Update(1, 0.1f), 1 + 0.2f * 10);
    EXPECT_FLOAT_EQ(pid.Update(1, 0.1f), 1);  // no change, no derivative
    SimplePID integral(0, 2, 0);
    integral.Update(1, 0.5f);
    // The sum already includes the current step: 1 * 0.5 + 1 * 0.5 = 1, times the gain of 2.
    EXPECT_FLOAT_EQ(integral.Update(1, 0.5f), 2 * 1.0f);
}

TEST_F(SceneUtilitiesTest, BakingCombinesReadableScenery) {
    auto* group = SceneObject::Create("walls")->AddComponent<RuntimeBakedGroup>();
    MeshFilter* a = Piece("a", {0, 0, 0});
    MeshFilter* b = Piece("b", {5, 0, 0});
    group->BakeList = {a, b};
    group->AddCollider = true;
    // The baker is given no list; it has to find the group in the scene by itself.
    SceneObject::Create("baker")->AddComponent<RuntimeMeshBaker>()->Bake();
    ASSERT_TRUE(group->IsBaked());
    // The result is a child of the group, named after it.
    Transform* baked = group->transform()->Find("baked_walls");
    ASSERT_NE(baked, nullptr);
    auto mesh = baked->GetComponent<MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    // The vertices of both cubes are kept side by side; none are merged.
    EXPECT_EQ(mesh->vertexCount(), 2 * Mesh::Primitive(PrimitiveType::Cube)->vertexCount());
    // The source's position goes into the vertices: centre 5 plus half an edge. Without it both
    // cubes would lie on top of each other.
    EXPECT_NEAR(mesh->bounds().max().x, 5.5f, 1e-4f);  // the second cube where it stood
    // By default the whole source object is switched off, not just its renderer.
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    auto* collider = baked->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->vertices().size(), mesh->vertices().size());
}

TEST_F(SceneUtilitiesTest, OneUnreadableMeshStopsTheBakeAfterTheOthersAreHidden) {
    LogCapture log;
    auto* group = SceneObject::Create("walls")->AddComponent<RuntimeBakedGroup>();
    MeshFilter* a = Piece("a", {0, 0, 0});
    MeshFilter* locked = Piece("locked", {2, 0, 0}, nullptr, false);
    MeshFilter* c = Piece("c", {4, 0, 0});
    // Only the renderers are switched off in this mode, so the source objects themselves stay
    // active.
    group->SourcesAs = RuntimeBakedGroup::ActionWithTypes::Renderer;
    // The unreadable piece is in the middle, which shows that the loop goes on to c after meeting
    // it.
    group->BakeList = {a, locked, c};
    group->Bake();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot Read: locked"));
    EXPECT_FALSE(group->IsBaked());
    EXPECT_FALSE(a->gameObject()->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(c->gameObject()->GetComponent<MeshRenderer>()->enabled());
    // The piece that couldn't be read stays visible.
    EXPECT_TRUE(locked->gameObject()->GetComponent<MeshRenderer>()->enabled());
    Transform* baked = group->transform()->Find("baked_walls");
    // The child object is there although the bake failed; only its mesh is missing. Finding the
    // child is therefore no sign of success, IsBaked() is.
    ASSERT_NE(baked, nullptr);
    EXPECT_FALSE(baked->GetComponent<MeshFilter>()->sharedMesh);
}

TEST_F(SceneUtilitiesTest, BonesRebindByNameToTheLastMatchAndBoundsCoverTheTree) {
    auto* oldRoot = SceneObject::Create("Hips");
    auto* oldSpine = SceneObject::Create("Spine", oldRoot->transform());
    auto* skin = SceneObject::Create("Outfit")->AddComponent<SkinnedMeshRenderer>();
    // The empty slot has to survive: skin weights refer to bones by index, so dropping it would
    // shift the bones after it.
    skin->bones = {oldRoot->transform(), oldSpine->transform(), nullptr};

    auto* rig = SceneObject::Create("Hips");
    auto* spine1 = SceneObject::Create("Spine", rig->transform());
    // A second Spine below the first makes the name ambiguous, so the order of the search decides
    // which one is used.
    auto* spine2 = SceneObject::Create("Spine", spine1->transform());
    SkinnedMeshPlacer::Place(skin, rig->transform(), false);
    ASSERT_EQ(skin->bones.size(), 3u);
    EXPECT_EQ(skin->bones[0].Get(), rig->transform());
    EXPECT_EQ(skin->bones[1].Get(), spine2->transform());  // the one found last
    EXPECT_FALSE(skin->bones[2]);
    EXPECT_EQ(skin->rootBone.Get(), rig->transform());

    auto* tree = SceneObject::Create("tree");
    tree->transform()->SetPosition({0, 0, 10});
    Piece("leaf", {3, 0, 10}, tree->transform());
    // Were this piece counted, the smallest x would be -9.5.
    Piece("hidden", {-9, 0, 10}, tree->transform())->gameObject()->SetActive(false);
    Bounds b = GOBoundsCalculator::Calculate(tree);
    // The tree has no renderer of its own, yet its position at x = 0 is included; the leaf alone
    // covers only 2.5 to 3.5.
    EXPECT_NEAR(b.min().x, 0, 1e-4f);  // starts at the object itself
    EXPECT_NEAR(b.max().x, 3.5f, 1e-4f);
}

TEST_F(SceneUtilitiesTest, SwitchersSetShadowsAndMaterialsOverTheirSets) {
    MeshFilter* a = Piece("gun", {0, 0, 0});
    auto* switcher = a->gameObject()->AddComponent<ShadowcaserSwitcher>();
    auto* renderer = a->gameObject()->GetComponent<MeshRenderer>();
    switcher->Renderers = {renderer};
    switcher->Disable();
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
    switcher->Enable();
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::On);

    auto* root = SceneObject::Create("crate");
    auto* c1 = root->AddComponent<BoxCollider>();
    auto* child = SceneObject::Create("lid", root->transform());
    auto* c2 = child->AddComponent<SphereCollider>();
    auto* setter = root->AddComponent<PhysicsMaterialSetter>();
    // The search covers the parent's own collider as well as those of its children.
    setter->Parent = root->transform();
    setter->Mat = std::make_shared<PhysicMaterial>();
    setter->SetPhysicsMaterial();
    // Both colliders share one material object, so a later change to it reaches both.
    EXPECT_EQ(c1->sharedMaterial, setter->Mat);
    EXPECT_EQ(c2->sharedMaterial, setter->Mat);
}
