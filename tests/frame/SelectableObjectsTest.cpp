/*
 * Covers picking objects in a 3D scene: groups that hold one selected member, colliders that turn
 * presses into click, long press and drag, and glow or outline effects that follow the selection.
 * Pointer tests simulate down, move and up with engine steps in between, because time limits are
 * counted in frames of 1/60 s. Group tests record select and deselect events in log. Effect tests
 * read colours and switches back from the renderer's property block, which is where the effects
 * write.
 */
#include "frame/ui/SelectableCollider.h"
#include "frame/ui/SelectableColliderDebuger.h"
#include "frame/ui/SelectableObjectEffect_Emission.h"
#include "frame/ui/SelectableObject.h"
#include "frame/ui/SelectableObjectCollider.h"
#include "frame/ui/SelectableObjectEffect_EmissionSmooth.h"
#include "frame/ui/SelectableObjectEffect_Outline.h"
#include "frame/ui/SelectableObjectLeanClickHandler.h"
#include "frame/ui/SelectableObjectsController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "tests/frame/UiToolkitFixture.h"

namespace {

// A main camera at z = -10 looking along +z; 1 m near the origin is about 77 px on the 1000x800 screen.
class SelectableObjectsTest : public UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        auto* cam = SceneObject::Create("Camera");
        cam->tag = "MainCamera";
        // From here the world origin falls on pixel (500, 400), the middle of the screen, which is
        // the point the collider tests press.
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    SceneObject* Solid(const std::string& name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        // A side of 2 reaches 1 unit from the centre. Boxes placed at x = 0 and x = 3 therefore
        // cover -1 to 1 and 2 to 4, with a gap between them.
        o->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return o;
    }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A group of members "A", "B" (and an inactive "C"), found at creation, each with an extra object.
    SelectableObjectsController* Group(std::vector<SelectableObject*>& members) {
        auto* root = SceneObject::Create("Group");
        // The group stays inactive while its members are built, because the search runs when it
        // wakes. AutoFindOnAwake and the children have to be in place before SetActive(true)
        // below.
        root->SetActive(false);
        for (const char* n : {"A", "B", "C"}) {
            auto* o = SceneObject::Create(n);
            o->transform()->SetParent(root->transform());
            auto* m = o->AddComponent<SelectableObject>();
            auto* extra = SceneObject::Create(std::string(n) + "Extra");
            extra->SetActive(false);
            m->Activated.emplace_back(extra);
            members.push_back(m);
            if (std::string(n) == "C") o->SetActive(false);
        }
        auto* g = root->AddComponent<SelectableObjectsController>();
        g->AutoFindOnAwake = true;
        root->SetActive(true);
        // Both listeners write into one list, so a test can check the order of events across the
        // members as well as their number.
        g->SelectEvent.AddListener([this](SelectableObject* m) { log.push_back("select:" + m->gameObject()->name); });
        g->DeselectEvent.AddListener([this](SelectableObject* m) { log.push_back("deselect:" + m->gameObject()->name); });
        return g;
    }
    static bool ExtraOn(SelectableObject* m) { return m->Activated.front()->activeSelf(); }

    Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(SelectableObjectsTest, TheGroupKeepsOneSelectedMemberAndOnlyWhileEnabled) {
    std::vector<SelectableObject*> m;
    auto* g = Group(m);
    ASSERT_EQ(g->Objects.size(), 3u);  // the inactive member too
    EXPECT_EQ(g->IndexOf(m[2]), 2);
    EXPECT_EQ(m[0]->Owner.Get(), g);

    // A new group ignores Select until EnableSelection(true), and it raises no event for the
    // refused call.
    m[0]->Select();  // not enabled yet
    EXPECT_FALSE(m[0]->IsSelected());
    EXPECT_TRUE(log.empty());

    g->EnableSelection(true);
    m[0]->Select();
    EXPECT_TRUE(ExtraOn(m[0]));
    log.clear();
    m[1]->Select();
    // Selecting clears the whole group first, in list order, without asking who was selected. Even
    // B and the inactive C get a deselect before B is selected, so listeners must cope with a
    // deselect for a member that was never on.
    EXPECT_EQ(log, (std::vector<std::string>{"deselect:A", "deselect:B", "deselect:C", "select:B"}));
    EXPECT_FALSE(m[0]->IsSelected());
    EXPECT_FALSE(ExtraOn(m[0]));
    EXPECT_TRUE(m[1]->IsSelected());
    EXPECT_TRUE(ExtraOn(m[1]));

    m[0]->CanSelect = false;
    // The refusal comes before the clearing, so B keeps its selection.
    m[0]->Select();
    EXPECT_TRUE(m[1]->IsSelected());

    // Switching selection off also drops the current member and hides its extra object. Nobody has
    // to deselect it beforehand.
    g->EnableSelection(false);
    EXPECT_FALSE(m[1]->IsSelected());
    EXPECT_FALSE(ExtraOn(m[1]));
    m[1]->Select();
    EXPECT_FALSE(m[1]->IsSelected());
}

TEST_F(SelectableObjectsTest, RegItemTakesAMemberOverFromItsPreviousGroupOnce) {
    std::vector<SelectableObject*> m;
    auto* first = Group(m);
    first->EnableSelection(true);
    m[0]->Select();
    auto* second = SceneObject::Create("Second")->AddComponent<SelectableObjectsController>();
    log.clear();
    second->RegItem(m[0]);
    // The repeated call changes nothing: there is still one entry in the list and one deselect in
    // the log. That deselect comes from the first group, the only one with listeners here.
    second->RegItem(m[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"deselect:A"}));
    EXPECT_FALSE(m[0]->IsSelected());
    EXPECT_EQ(m[0]->Owner.Get(), second);
    EXPECT_EQ(second->Objects.size(), 1u);
    EXPECT_EQ(second->IndexOf(m[1]), -1);
    EXPECT_EQ(second->IndexOf(nullptr), -1);

    second->DeleteObjects();
    // The step lets the destruction finish before the references are read.
    Engine::Step();
    EXPECT_TRUE(second->Objects.empty());
    // The takeover left A's slot in the first group's list. If it had been removed, B would now be
    // at index 0 and this would not be null.
    EXPECT_EQ(first->Objects[0].Get(), nullptr);  // its Ref reads as gone
    m[1]->Select();  // a destroyed member in the list is skipped
    EXPECT_TRUE(m[1]->IsSelected());
}

TEST_F(SelectableObjectsTest, ColliderPressesClickLongPressAndCancel) {
    Screen::SetDpi(160);  // 0.3 inch = 48 px, inside the box's ~77 px half width
    // At 60 frames per second, 6 frames are 0.1 s, 90 are 1.5 s and 150 are 2.5 s. The 1.5 s case
    // shows a range between the two limits where a release gives neither a click nor a long press.
    struct Case {
        const char* name;
        int holdFrames;
        float movePixels;
        bool leaveAndReturn;
        int clicks, longPresses;
    } cases[] = {
        {"quick tap", 6, 0, false, 1, 0},
        {"held 1.5 s", 90, 0, false, 0, 0},
        {"held 2.5 s", 150, 0, false, 0, 1},
        {"0.3 inch drag within 1 s", 30, 48, false, 1, 0},
        {"left and came back", 20, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh target at the same spot and destroys it at the end, so no earlier
        // collider can take the press.
        auto* o = Solid("Target", {0, 0, 0});
        auto* sc = o->AddComponent<SelectableCollider>();
        int clicks = 0, longs = 0, drags = 0;
        sc->ClickEvent.AddListener([&] { ++clicks; });
        sc->LongPressEvent.AddListener([&] { ++longs; });
        sc->DragEvent.AddListener([&] { ++drags; });
        Vector2 p{500, 400};
        Input::SimulatePointerDown(0, p);
        Engine::Step();
        // Counting starts at 1 because one step has already run after the press. A case with 6
        // hold frames therefore gets exactly 6 steps before the release.
        for (int i = 1; i < c.holdFrames; ++i) {
            // The drag is spread over eight frames of 48 / 8 = 6 px and stops at 48 px, still on
            // the box, so a click is due as well as drag events.
            if (c.movePixels > 0 && i <= 8) Input::SimulatePointerMove(0, p + Vector2{c.movePixels * i / 8, 0});
            // Pixel (20, 20) is far off the box. Leaving cancels the press for good, and coming
            // back at frame 10 does not revive the click.
            if (c.leaveAndReturn && i == 5) Input::SimulatePointerMove(0, {20, 20});
            if (c.leaveAndReturn && i == 10) Input::SimulatePointerMove(0, p);
            Engine::Step();
        }
        Input::SimulatePointerUp(0);
        Engine::Step();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(longs, c.longPresses);
        if (c.movePixels > 0) {
            EXPECT_GT(drags, 0);
        }
        EXPECT_FALSE(sc->isPointerDown());
        DestroyImmediate(o);
    }
}

// CanSelect stops a call to Select, as the group test shows, but a tap on the collider reaches the
// member by a path that does not ask it.
TEST_F(SelectableObjectsTest, ATapOnAColliderMemberSelectsItEvenWhenItRefusesSelect) {
    auto* root = SceneObject::Create("Group");
    auto* g = root->AddComponent<SelectableObjectsController>();
    g->EnableSelection(true);
    auto* o = Solid("Point", {0, 0, 0});
    o->AddComponent<SelectableCollider>();
    auto* member = o->AddComponent<SelectableObjectCollider>();
    member->CanSelect = false;
    g->RegItem(member);
    Engine::Step();  // start binds the click
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    Input::SimulatePointerUp(0);
    Engine::Step();
    EXPECT_TRUE(member->IsSelected());
}

TEST_F(SelectableObjectsTest, SmoothGlowFadesInOverHalfASecondAndDropsAtOnceWhileTheOutlineSwitches) {
    auto* o = SceneObject::Create("Member");
    // Both effects fetch their renderer on waking, so the object stays inactive until the flags
    // and the renderer are in place.
    o->SetActive(false);
    auto* member = o->AddComponent<SelectableObject>();
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* glow = o->AddComponent<SelectableObjectEffect_EmissionSmooth>();
    glow->AutoGetRendererOnAwake = true;
    auto* outline = o->AddComponent<SelectableObjectEffect_Outline>();
    outline->AutoGetRendererOnAwake = true;
    o->SetActive(true);
    const int emission = Shader::PropertyToID("_EmissionColor");
    const int fresnel = Shader::PropertyToID("_FresnelEnable");
    auto glowNow = [&] {
        MaterialPropertyBlock b;
        renderer->GetPropertyBlock(b);
        return b.GetColor(emission).r;
    };
    // Glow and outline share one property block on the same renderer. Each must preserve the
    // other's value when it writes, or one of the paired checks below would fail.
    auto outlineNow = [&] {
        MaterialPropertyBlock b;
        renderer->GetPropertyBlock(b);
        return b.GetFloat(fresnel);
    };

    member->ISelect();
    // No frame has run yet: the glow starts from zero, while the outline is on at once.
    EXPECT_FLOAT_EQ(glowNow(), 0);
    EXPECT_FLOAT_EQ(outlineNow(), 1);
    Engine::RunFrames(15);  // a quarter of a second: half way
    EXPECT_NEAR(glowNow(), 0.19f, 0.01f);
    Engine::RunFrames(16);
    // 31 frames go slightly past the half second, so an exact 0.38 shows that the fade stops at
    // its peak instead of overshooting.
    EXPECT_FLOAT_EQ(glowNow(), 0.38f);
    member->IDeselect();
    EXPECT_FLOAT_EQ(glowNow(), 0);
    EXPECT_FLOAT_EQ(outlineNow(), 0);
    // A few more frames make sure that a fade still in progress does not bring the glow back.
    Engine::RunFrames(5);
    EXPECT_FLOAT_EQ(glowNow(), 0);
}

TEST_F(SelectableObjectsTest, PlainGlowRisesAtOnePerSecondOnAChildRendererAndIsOffWhileDeselected) {
    auto* o = SceneObject::Create("Member");
    auto* member = o->AddComponent<SelectableObject>();
    auto* part = SceneObject::Create("Mesh");
    // The effect looks for its member when it is added, so the parent link has to exist by then.
    part->transform()->SetParent(o->transform());
    auto* renderer = part->AddComponent<MeshRenderer>();
    auto* glow = part->AddComponent<SelectableObjectEffect_Emission>();  // finds the member above it
    glow->Renderers.emplace_back(renderer);
    EXPECT_EQ(glow->OwnerPart.Get(), member);
    auto glowNow = [&] {
        MaterialPropertyBlock b;
        renderer->GetPropertyBlock(b);
        return b.GetColor("_EmissionColor").g;
    };
    Engine::Step();
    EXPECT_FLOAT_EQ(glowNow(), 0);
    member->ISelect();
    Engine::RunFrames(30);
    // Half a second at one per second gives a level of 0.5, and 0.5 * 0.38 = 0.19. After 70 frames
    // the level is held at 1, which gives 0.38.
    EXPECT_NEAR(glowNow(), 0.19f, 0.01f);
    Engine::RunFrames(40);
    EXPECT_FLOAT_EQ(glowNow(), 0.38f);
    member->IDeselect();
    // This variant gets one frame before the check, whereas the smooth one is read straight after
    // the deselect.
    Engine::Step();
    EXPECT_FLOAT_EQ(glowNow(), 0);
}

TEST_F(SelectableObjectsTest, TheDebugerLogsTheColliderEventsWithItsObject) {
    LogCapture logs;
    auto* o = Solid("Probe", {0, 0, 0});
    o->SetActive(false);
    o->AddComponent<SelectableCollider>();
    o->AddComponent<SelectableColliderDebuger>();
    o->SetActive(true);
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    Input::SimulatePointerUp(0);
    Engine::Step();
    // The texts must match the component's log output character for character, including the
    // Chinese one.
    for (const char* line : {"Enter", "Down", "Over", "提升", "Click", "Exit"}) EXPECT_TRUE(logs.Contains(line)) << line;
    EXPECT_FALSE(logs.Contains("LongPress"));
}

TEST_F(SelectableObjectsTest, OneFingerTapsReportThePressTargetOnlyWhenTheyEndOnIt) {
    Screen::SetDpi(160);
    SceneObject* x = Solid("X", {0, 0, 0});
    Solid("Y", {3, 0, 0});
    auto* handler = SceneObject::Create("Taps")->AddComponent<SelectableObjectLeanClickHandler>();
    std::vector<std::string> got;
    handler->ClickEvent.AddListener([&](SceneObject* t) { got.push_back(t ? t->name : "none"); });
    Engine::Step();
    // Moves in equal parts from one point to the other. The frame count sets both the speed and
    // the hold time, so equal end points give a press that stays still.
    auto tap = [&](Vector2 from, Vector2 to, int frames) {
        Input::SimulatePointerDown(0, from);
        Engine::Step();
        for (int i = 1; i <= frames; ++i) {
            Input::SimulatePointerMove(0, from + (to - from) * (float(i) / frames));
            Engine::Step();
        }
        Input::SimulatePointerUp(0);
        Engine::Step();
    };
    const Vector2 onX = ScreenOf({0, 0, 0}), onY = ScreenOf({3, 0, 0});
    tap(onX, onX, 2);
    tap(onX, onY, 8);         // slow enough not to swipe, ends on Y
    tap(onX, onX, 40);        // held past the long threshold: no tap
    tap(onX, onX + Vector2{120, 0}, 1);  // one fast move is a swipe
    tap({50, 50}, {50, 50}, 1);          // on nothing
    // Five gestures give three reports. The first names X, the second and the fifth pass null, and
    // the long hold and the swipe raise no event at all.
    EXPECT_EQ(got, (std::vector<std::string>{"X", "none", "none"}));

    EXPECT_TRUE(handler->OverColliderCheck(onX, 0));
    // The second argument is a mask of layers to leave out: 0 excludes none, and the bit of X's
    // own layer makes X invisible to the check.
    EXPECT_FALSE(handler->OverColliderCheck(onX, 1 << x->layer));
    EXPECT_FALSE(handler->OverColliderCheck({50, 50}, 0));
}

}  // namespace
