/*
 * Checks the rendering side of the engine against hand-worked numbers: camera projection and its
 * inverses, the choice of main camera, built-in and merged meshes, material overrides, particles,
 * and the order of see-through quads. Tests build a small scene from scene objects and components,
 * then read results straight from the components, running engine frames only where time or delayed
 * destruction matters. Screen size, dpi and safe area are global state, so the shared fixture
 * resets them around each test. Expected values often lean on engine defaults that a test does not
 * set, so changing such a default can break tests here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/EngineFixture.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/render/Rendering.h"
#include "platform/core/Screen.h"

namespace {
// Tests change Screen through static calls, and those values would outlive the test. Resetting in
// SetUp gives a known start, and resetting again in TearDown keeps an 800x600 screen from reaching
// another suite in the same program.
class RenderingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }

    // Returns the component, not the object; callers reach the object through gameObject(). The
    // default tag makes the camera a candidate for Camera::main(), so a test that wants one left
    // out must pass another tag.
    Camera* MakeCamera(Vector3 pos, Vector3 euler, const char* tag = "MainCamera") {
        auto* o = SceneObject::Create("cam");
        o->tag = tag;
        o->transform()->SetPosition(pos);
        o->transform()->SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

// Takes away the part of d that runs along the ray and measures what is left, which is right only
// for a direction of length 1. With a ray from the origin along +z and p = (3, 4, 10), the part
// along is 10, the rest is (3, 4, 0) and the distance is 5. The ray counts as an endless line, so
// a point behind its origin can also give 0.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}
}  // namespace

TEST_F(RenderingTest, ScreenPointToRayAndWorldToScreenPointAreInverse) {
    struct Case {
        const char* name;
        int screenW, screenH;
        int textureW;  // 0: draws to the screen
        int textureH;
        Rect viewport;
        float fov;
        bool ortho;
        Vector3 camPos, camEuler;
    };
    const Case cases[] = {
        {"screen 1280x720", 1280, 720, 0, 0, {0, 0, 1, 1}, 60, false, {0, 1.6f, -5}, {10, 30, 0}},
        {"portrait phone", 1080, 2340, 0, 0, {0, 0, 1, 1}, 40, false, {3, 2, 1}, {-20, 200, 5}},
        {"right half viewport", 800, 600, 0, 0, {0.5f, 0, 0.5f, 1}, 75, false, {0, 0, 0}, {0, 0, 0}},
        {"render texture 64x32", 1280, 720, 64, 32, {0, 0, 1, 1}, 90, false, {1, 5, 1}, {80, 0, 0}},
        {"one pixel", 1, 1, 0, 0, {0, 0, 1, 1}, 60, false, {0, 0, 0}, {0, 45, 0}},
        {"orthographic", 640, 480, 0, 0, {0.1f, 0.2f, 0.5f, 0.5f}, 60, true, {0, 10, 0}, {90, 0, 0}},
    };
    // Right, up and forward distances from the camera; z stays positive so that each point lies in
    // front. Some fall outside the view: at depth 90 the portrait camera sees about 15 to each
    // side, so x = -40 is off screen. The round trip must still hold there, which rules out
    // clamping to the screen.
    const Vector3 offsets[] = {{0, 0, 4}, {1.5f, -0.7f, 10}, {-3, 2, 25}, {0.2f, 0.1f, 0.5f}, {-40, 30, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.screenW, c.screenH);
        Camera* cam = MakeCamera(c.camPos, c.camEuler);
        cam->rect = c.viewport;
        cam->fieldOfView = c.fov;
        cam->orthographic = c.ortho;
        if (c.textureW) cam->targetTexture = std::make_shared<RenderTexture>(c.textureW, c.textureH);
        Transform* t = cam->transform();
        for (Vector3 off : offsets) {
            // A point in front, given in the camera's own axes.
            Vector3 world = t->position() + t->right() * off.x + t->up() * off.y + t->forward() * off.z;
            Vector3 s = cam->WorldToScreenPoint(world);
            // Screen z is the distance along the camera's forward axis in world units, not a 0 to
            // 1 depth. ScreenToWorldPoint below needs it to find the way back.
            EXPECT_NEAR(s.z, off.z, 1e-3f);
            Ray r = cam->ScreenPointToRay(s);
            // The allowed error grows with depth because float error does: 0.001 up to one unit
            // away, 0.09 at depth 90.
            EXPECT_LT(DistanceToRay(r, world), 1e-3f * std::max(1.0f, off.z));
            // DistanceToRay would accept a ray pointing the opposite way, so the direction is
            // checked separately.
            EXPECT_GT(Vector3::Dot(world - r.origin, r.direction), 0);
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_LT(Vector3::Distance(back, world), 1e-3f * std::max(1.0f, off.z));
            Vector3 vp = cam->WorldToViewportPoint(world);
            Ray rv = cam->ViewportPointToRay(vp);
            EXPECT_LT(DistanceToRay(rv, world), 1e-3f * std::max(1.0f, off.z));

            // The mirror point behind the camera reports a negative depth.
            Vector3 behind = t->position() + t->right() * off.x + t->up() * off.y - t->forward() * off.z;
            EXPECT_NEAR(cam->WorldToScreenPoint(behind).z, -off.z, 1e-3f);
        }
        // No frame runs inside this loop, so the camera is destroyed at once and the next case
        // starts without it.
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(RenderingTest, ScreenOriginIsBottomLeftInTheViewport) {
    Screen::SetSize(800, 600);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(cam->pixelHeight(), 600);
    // The viewport starts at 0.5 * 800 = 400 and is 400 wide, so its middle is x = 400 + 200 =
    // 600. Screen points count from the corner of the whole screen, not of the viewport.
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 600, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    // Up and right in the world is up and right on the screen.
    Vector3 upRight = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 600);
    EXPECT_GT(upRight.y, 300);
    // The top edge of the viewport is where the vertical field of view ends.
    float edge = 10 * std::tan(30 * Mathf::Deg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, edge, 10}).y, 600, 1e-2f);
    Ray r = cam->ScreenPointToRay({600, 300, 0});
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
    // Rays begin on the near plane rather than at the camera position. With the camera at the
    // origin looking along +z, that distance is simply origin.z.
    EXPECT_NEAR(r.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST_F(RenderingTest, MainCameraIsTheFirstEnabledTaggedOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera({}, {}, "Untagged");
    other->depth = 5;
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    second->depth = -1;
    // Depth plays no part here: second has the lower depth, yet the camera made first wins. The
    // untagged one is passed over.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    second->gameObject()->SetActive(true);
    // The list is ordered by rising depth instead: second at -1, first at its default, other at 5.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], second);
    EXPECT_EQ(all[1], first);
    EXPECT_EQ(all[2], other);
    Destroy(first->gameObject());
    // The frame lets the requested destruction finish before main() is asked again.
    Engine::RunFrames(1);
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(RenderingTest, PrimitivesHaveSaneBoundsNormalsAndWinding) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
        // Set for the solids centred on the origin, where a normal must point away from the
        // centre. Plane and Quad pass through the origin, so the dot product there would be 0 and
        // the check would fail.
        bool convex;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},       {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},    {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false},   {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        auto mesh = Mesh::CreatePrimitive(c.type);
        SCOPED_TRACE(mesh->name);
        Bounds b = mesh->bounds();
        EXPECT_LT(Vector3::Distance(b.center, Vector3::zero()), 1e-4f);
        EXPECT_LT(Vector3::Distance(b.size(), c.size), 1e-4f);
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
        const auto& tri = mesh->triangles();
        ASSERT_GT(tri.size(), 0u);
        ASSERT_EQ(tri.size() % 3, 0u);
        for (size_t i = 0; i < mesh->normals().size(); ++i) {
            Vector3 n = mesh->normals()[i];
            EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
            if (c.convex) {
                EXPECT_GT(Vector3::Dot(n, mesh->vertices()[i]), 0) << "vertex " << i;
            }
        }
        int badWinding = 0;
        for (size_t t = 0; t < tri.size(); t += 3) {
            ASSERT_LT(tri[t + 2], mesh->vertices().size());
            const auto& v = mesh->vertices();
            // The cross product of two edges gives the side the winding faces. Corners (0,0,0),
            // (0,1,0), (1,1,0) give (0,0,-1), which agrees with a normal pointing back. A triangle
            // with no area gives 0 and is counted as bad too.
            Vector3 face = Vector3::Cross(v[tri[t + 1]] - v[tri[t]], v[tri[t + 2]] - v[tri[t]]);
            Vector3 n = mesh->normals()[tri[t]] + mesh->normals()[tri[t + 1]] + mesh->normals()[tri[t + 2]];
            if (Vector3::Dot(face, n) <= 0) ++badWinding;
        }
        EXPECT_EQ(badWinding, 0);
    }
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Plane)->normals()[0], Vector3::up());
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Quad)->normals()[0], Vector3::back());
}

TEST_F(RenderingTest, CombineMeshesOffsetsIndicesAndBounds) {
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    Mesh combined;
    // The first cube spans x -2.5 to -1.5. The second spans 1.5 to 2.5, and its y scale of 3
    // stretches it to -1.5 to 1.5; the quarter turn leaves its square footprint unchanged.
    // Together they give the bounds checked below.
    combined.CombineMeshes({{cube, Matrix4x4::TRS({-2, 0, 0}, Quaternion::identity(), Vector3::one())},
                            {cube, Matrix4x4::TRS({2, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 3, 1})}});
    EXPECT_EQ(combined.vertexCount(), 2 * cube->vertexCount());
    ASSERT_EQ(combined.triangles().size(), 2 * cube->triangles().size());
    // Indices of the second copy must be shifted past the vertices of the first, or its triangles
    // would point into the wrong cube.
    EXPECT_EQ(combined.triangles().back(), cube->triangles().back() + cube->vertexCount());
    EXPECT_LT(Vector3::Distance(combined.bounds().min(), {-2.5f, -1.5f, -0.5f}), 1e-4f);
    EXPECT_LT(Vector3::Distance(combined.bounds().max(), {2.5f, 1.5f, 0.5f}), 1e-4f);
    // The scale of 3 changes the length of the up and down normals, so merging has to bring them
    // back to length 1.
    for (auto n : combined.normals()) EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
    // Bad index lists are refused and leave the mesh as it was.
    EXPECT_FALSE(combined.SetTriangles({0, 1, 99999}));
    // Two indices do not make a whole triangle; the list above fails for another reason, an index
    // past the last vertex.
    EXPECT_FALSE(combined.SetTriangles({0, 1}));
    EXPECT_EQ(combined.triangles().size(), 2 * cube->triangles().size());
}

TEST_F(RenderingTest, SlotPropertyBlocksStayPerSlotAndWinForTheirSlot) {
    auto* r = CreatePrimitiveObject(PrimitiveType::Cube, "slots")->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>());
    const int color = Shader::ColorId();
    MaterialPropertyBlock whole, slot;
    whole.SetColor(color, Color::red());
    r->SetPropertyBlock(whole);
    slot.SetColor(color, Color::blue());
    r->SetPropertyBlock(slot, 2);
    // Slot 2 does not touch what slot 0 draws; slot 0's own block wins over the whole-renderer one.
    EXPECT_EQ(r->ResolveColor(color), Color::red());
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read, 2);
    EXPECT_EQ(read.GetColor(color), Color::blue());
    // read still holds blue from slot 2, so fetching a slot without a block must empty it, not
    // leave it alone.
    r->GetPropertyBlock(read, 1);
    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(r->HasPropertyBlock(1));
    slot.SetColor(color, Color::green());
    r->SetPropertyBlock(slot, 0);
    EXPECT_EQ(r->ResolveColor(color), Color::green());
    LogCapture log;
    r->SetPropertyBlock(slot, -1);
    EXPECT_TRUE(log.Contains("slot -1 refused"));
}

TEST_F(RenderingTest, PropertyBlockOverridesMaterialAndInstancesStayApart) {
    auto shared = std::make_shared<Material>();
    shared->SetColor(Color::red());
    shared->SetFloat("_FresnelEnable", 1);
    auto* a = CreatePrimitiveObject(PrimitiveType::Cube, "a")->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitiveObject(PrimitiveType::Cube, "b")->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    const int color = Shader::PropertyToID("_Color");
    const int fresnel = Shader::PropertyToID("_FresnelEnable");
    EXPECT_EQ(a->ResolveColor(color), Color::red());

    MaterialPropertyBlock block;
    a->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_Color", Color::blue());
    // Set as an int but read below with ResolveFloat: both kinds share one value, and a 0 in the
    // block still overrides the material's 1.
    block.SetInt(fresnel, 0);
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->ResolveColor(color), Color::blue());
    EXPECT_EQ(a->ResolveFloat(fresnel), 0);
    EXPECT_EQ(b->ResolveColor(color), Color::red());
    EXPECT_EQ(b->ResolveFloat(fresnel), 1);
    // The block is copied in: changing it afterwards changes nothing until it is set again.
    block.SetColor(color, Color::green());
    EXPECT_EQ(a->ResolveColor(color), Color::blue());
    // A property the block lacks still comes from the material.
    EXPECT_EQ(a->ResolveVector(Shader::PropertyToID("_Missing"), {1, 2, 3, 4}).w, 4);

    // An instance copy leaves the shared material alone.
    b->material()->SetColor(Color::yellow());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->ResolveColor(color), Color::yellow());
    EXPECT_NE(b->sharedMaterial(), shared);
    EXPECT_EQ(b->material(), b->sharedMaterial().get());  // one copy, not one per call

    shared->SetMainTextureOffset({0.25f, 0.5f});
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(shared->mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(Material().GetColor("_Color"), Color::white());
}

TEST_F(RenderingTest, RendererBoundsFollowTheTransform) {
    auto* o = CreatePrimitiveObject(PrimitiveType::Capsule);
    o->transform()->SetPosition({3, 1, 0});
    o->transform()->SetEulerAngles({0, 0, 90});  // lying on its side
    Bounds b = o->GetComponent<MeshRenderer>()->bounds();
    EXPECT_LT(Vector3::Distance(b.center, {3, 1, 0}), 1e-3f);
    // The capsule is 1 x 2 x 1; a quarter turn about z swaps x and y.
    EXPECT_LT(Vector3::Distance(b.size(), {2, 1, 1}), 1e-3f);
    auto all = Renderer::All();
    // Counts renderers across the whole scene, so it relies on earlier tests leaving none behind.
    ASSERT_EQ(all.size(), 1u);
    o->GetComponent<MeshRenderer>()->SetEnabled(false);
    EXPECT_TRUE(Renderer::All().empty());
}

TEST_F(RenderingTest, ParticleSystemPlaysEmitsAndStops) {
    auto* o = SceneObject::Create("fx");
    auto* child = SceneObject::Create("sparks", o->transform());
    auto* ps = o->AddComponent<ParticleSystem>();
    auto* sub = child->AddComponent<ParticleSystem>();
    for (auto* p : {ps, sub}) {
        p->playOnAwake = false;
        p->rateOverTime = 60;
        p->startLifetime = 0.5f;
        p->loop = false;
        p->duration = 0.25f;
    }
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(sub->isPlaying());
    // Ten frames at 60 a second last about 0.17 s, enough for roughly ten particles at this rate.
    // Emission ends at 0.25 s and the last particle dies by about 0.75 s, well inside the 60
    // frames that follow.
    Engine::RunFrames(10);
    EXPECT_GT(ps->particleCount(), 5);
    Engine::RunFrames(60);  // emission ended and every particle died
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    // Emit adds particles directly without starting the system, so isEmitting() stays false.
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
    EXPECT_FALSE(ps->isEmitting());
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->maxParticles = 3;
    // The system was just cleared, so the cap of 3 alone decides how many of the ten are kept.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3);

    // Play-on-awake starts at the first frame, after the creator's settings are in.
    auto* auto_ = SceneObject::Create("auto")->AddComponent<ParticleSystem>();
    EXPECT_FALSE(auto_->isPlaying());
    Engine::RunFrames(1);
    EXPECT_TRUE(auto_->isPlaying());
}

TEST_F(RenderingTest, SeeThroughQuadsComeFarthestFirstAndFaceTheCamera) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    // Makes one motionless particle exactly at the given point: zero radius and zero speed remove
    // any spread, so its depth can be worked out by hand. Emit places it without a frame having to
    // run.
    auto spot = [](Vector3 at, Color c) {
        auto* o = SceneObject::Create("fx");
        o->transform()->SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->shape = ParticleShape::Box;
        ps->shapeRadius = 0;
        ps->startSpeed = 0;
        ps->startSize = 1;
        ps->startColor = c;
        ps->Emit(1);
        return ps;
    };
    // Made nearest first, so that only the sort can turn them round.
    spot({0, 0, -5}, Color::red());
    ParticleSystem* masked = spot({0.5f, 0, 0}, Color::blue());
    masked->gameObject()->layer = 5;
    cam->cullingMask = ~(1 << 5);
    spot({0, 0, -12}, Color::white());  // behind the camera
    auto* line = SceneObject::Create("tracer")->AddComponent<LineRenderer>();
    // Depth runs from 10 to 30 as seen from the camera at z = -10, and the segment is sorted by
    // its middle, 20. The halo is at 40 and the red particle at 5.
    line->SetPositions({{-1, 0, 0}, {1, 0, 20}});
    line->SetColors(Color::yellow(), Color::yellow());
    auto* lamp = SceneObject::Create("lamp");
    lamp->transform()->SetPosition({0, 1, 30});
    auto* halo = lamp->AddComponent<Halo>();
    halo->color = Color::green();
    halo->size = 2;

    std::vector<BlendedQuad> quads;
    BuildBlendedQuads(*cam, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].look, BlendedQuad::Look::Glow);
    EXPECT_NEAR(quads[0].depth, 40, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(quads[0].corners[0], quads[0].corners[1]), 4, 1e-3f);  // twice its size
    EXPECT_EQ(quads[1].colors[0], Color::yellow());
    EXPECT_NEAR(quads[1].depth, 20, 1e-3f);
    EXPECT_EQ(quads[2].colors[0], Color::red());
    // A particle faces the eye: all four corners at its depth, its size across.
    for (const Vector3& c : quads[2].corners) EXPECT_NEAR(c.z, -5, 1e-4f);
    // Corners 0 and 2 are opposite each other, so a quad of size 1 measures the square root of 2
    // between them.
    EXPECT_NEAR(Vector3::Distance(quads[2].corners[0], quads[2].corners[2]), std::sqrt(2.0f), 1e-4f);
    // A line segment shows its broad side: its width runs across the view, not along it.
    const Vector3 across = quads[1].corners[1] - quads[1].corners[0];
    EXPECT_NEAR(across.magnitude(), line->startWidth, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(across.normalized(), Vector3::forward()), 0, 0.05f);

    // The halo switched off drops out (as its blinker does); the masked layer shows once the mask lets it.
    halo->SetEnabled(false);
    cam->cullingMask = LayerMask::Everything;
    // The vector still holds the three earlier quads, so the count of 3 below also shows that the
    // call replaces the contents instead of adding to them. The blue one at depth 10 takes the
    // place the halo left.
    BuildBlendedQuads(*cam, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].colors[0], Color::yellow());
    EXPECT_EQ(quads[1].colors[0], Color::blue());
}

TEST_F(RenderingTest, ScreenDpiNeverZeroAndSafeAreaDefaultsToScreen) {
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::dpi(), 160);
    Screen::SetSize(0, -5);
    // Sizes below 1 are raised to 1, so a width of 0 is never reported.
    EXPECT_EQ(Screen::width(), 1);
    Screen::SetSize(1000, 500);
    // Until a safe area is set, it follows the current size.
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1000, 500));
    Screen::SetSafeArea({10, 0, 980, 500});
    EXPECT_EQ(Screen::safeArea().x, 10);
}
