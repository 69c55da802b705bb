/*
 * Plays touches and mouse moves through whole engine frames and checks which colliders hear of
 * them and in what order. A test simulates input, then runs a frame with Engine::Step; the
 * handlers hit append "object:event" lines to the one log the fixture owns. All recorders share
 * that log, so a single comparison covers the order of events across objects as well as within
 * one. Input simulated without a frame after it has nothing to check yet.
 */
#include "platform/physics/Physics.h"
#include "platform/ui/Pointer3D.h"
#include "platform/render/Rendering.h"
#include "support/UiFixture.h"

namespace {

class ColliderRecorder : public SceneComponent, public IColliderPointerHandler {
public:
    // Borrowed from the fixture, not owned. While it is null, events are dropped silently, so a
    // recorder added by hand must be given the log, as MakeBox does.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) {
        // The name is that of the object holding the recorder, not of the collider that was hit: a
        // hit on a child's collider is logged under the parent.
        if (log) log->push_back(gameObject()->name + ":" + what);
    }
    void OnColliderPointerDown(const ColliderPointerEventData&) override { Note("down"); }
    void OnColliderPointerUp(const ColliderPointerEventData&) override { Note("up"); }
    void OnColliderPointerClick(const ColliderPointerEventData&) override { Note("click"); }
    void OnColliderPointerDrag(const ColliderPointerEventData&) override { Note("drag"); }
    void OnColliderPointerEnter(const ColliderPointerEventData&) override { Note("enter"); }
    void OnColliderPointerOver(const ColliderPointerEventData&) override { Note("over"); }
    void OnColliderPointerExit(const ColliderPointerEventData&) override { Note("exit"); }
};

// A main camera at z = -10 looking along +z at a 2 m box on the origin (the screen's centre, 500x400).
class UiPointer3DTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* cam = SceneObject::Create("Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        box = MakeBox("Box", {0, 0, 0});
    }
    ColliderRecorder* MakeBox(const std::string& name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = {2, 2, 2};
        auto* r = o->AddComponent<ColliderRecorder>();
        r->log = &log;
        return r;
    }
    // The log without the per-frame "over" lines.
    std::vector<std::string> Events() const {
        // Order is kept, so comparing the result checks the sequence too. An object whose own name
        // contained ":over" would lose all its entries here.
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(":over") == std::string::npos) out.push_back(l);
        return out;
    }
    // Matches the whole entry, name included, as in "Box:over".
    int Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
    ColliderRecorder* box = nullptr;
    const Vector2 centre{500, 400};
};

TEST_F(UiPointer3DTest, APressReleasedOnTheColliderGetsDownDragUpAndClick) {
    Input::SimulatePointerDown(0, centre);
    Engine::Step();
    EXPECT_EQ(Pointer3D::pressed(), box->gameObject());
    Engine::RunFrames(3);  // held still: drag and over every frame
    Input::SimulatePointerUp(0, centre);
    Engine::Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Box:enter", "Box:down", "Box:drag", "Box:drag", "Box:drag",
                                                  "Box:up", "Box:click", "Box:exit"}));
    // One for the press frame, three held and one for the release frame: 1 + 3 + 1 = 5. Drag comes
    // only in the three held frames.
    EXPECT_EQ(Count("Box:over"), 5);
    EXPECT_EQ(Pointer3D::pressed(), nullptr);
    // The touch ends with its release, so hover ends too, which is why the exit follows the click.
    EXPECT_EQ(Pointer3D::hovered(), nullptr);
}

TEST_F(UiPointer3DTest, MovingOffExitsAndTheUpStillReachesThePressedColliderWithoutAClick) {
    MakeBox("Other", {5, 0, 0});
    Input::SimulatePointerDown(0, centre);
    Engine::Step();
    Input::SimulatePointerMove(0, {50, 50});  // empty space
    Engine::Step();
    Input::SimulatePointerMove(0, {5000, 5000});
    Engine::Step();
    // Drops the enter, down, exit and drags so far, so the comparison below covers only the last
    // two frames.
    log.clear();
    // Released over another collider: the up goes to the pressed one, nobody clicks, the other gets no down.
    Camera* cam = Camera::main();
    Vector3 other = cam->WorldToScreenPoint({5, 0, 0});
    Input::SimulatePointerMove(0, {other.x, other.y});
    Engine::Step();
    Input::SimulatePointerUp(0, {other.x, other.y});
    Engine::Step();
    EXPECT_EQ(Events(), (std::vector<std::string>{"Other:enter", "Box:drag", "Box:up", "Other:exit"}));
}

TEST_F(UiPointer3DTest, ExitComesWhenThePointerLeavesWhileHeld) {
    Input::SimulatePointerDown(0, centre);
    Engine::Step();
    Input::SimulatePointerMove(0, {50, 50});
    Engine::Step();
    // In the frame that leaves the box the exit comes before the drag, and the drag still goes to
    // the pressed box.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Box:enter", "Box:down", "Box:exit", "Box:drag"}));
}

TEST_F(UiPointer3DTest, TheMouseHoversWithoutAButtonAndAHandlerOnAParentTakesAChildsCollider) {
    auto* parent = SceneObject::Create("Parent");
    auto* rec = parent->AddComponent<ColliderRecorder>();
    rec->log = &log;
    auto* child = SceneObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    // Three units up, clear of the fixture's box, whose top is at y = 1, so the ray meets only the
    // child.
    child->transform()->SetPosition({0, 3, 0});
    child->AddComponent<BoxCollider>();
    Vector3 p = Camera::main()->WorldToScreenPoint({0, 3, 0});
    Input::SimulateMouseMove({p.x, p.y});
    Engine::Step();
    Input::SimulateMouseMove(centre);
    Engine::Step();
    // Moving straight from one collider to the other exits the old one before entering the new,
    // and with no button held there is no down or drag.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Parent:enter", "Parent:exit", "Box:enter"}));
}

TEST_F(UiPointer3DTest, AUiPanelOverTheColliderBlocksItAndLiftingThePanelLetsItThrough) {
    Image* panel = ImageBox("Panel", centre, {300, 300});
    Tap(0, centre);
    Input::SimulateMouseMove(centre);
    Engine::Step();
    // Checks the raw log, not Events(), so even an "over" line would fail.
    EXPECT_TRUE(log.empty());
    // A panel that no longer takes rays lets the same tap through.
    panel->raycastTarget = false;
    Tap(0, centre);
    EXPECT_EQ(Count("Box:down"), 1);
    EXPECT_EQ(Count("Box:click"), 1);
}

TEST_F(UiPointer3DTest, ADisabledHandlerOrNoMainCameraGetsNothing) {
    box->SetEnabled(false);
    Tap(0, centre);
    EXPECT_TRUE(log.empty());
    // Enabled again first, so that the second tap can be silenced only by the missing camera.
    box->SetEnabled(true);
    Camera::main()->gameObject()->SetActive(false);
    Tap(0, centre);
    EXPECT_TRUE(log.empty());
}

}  // namespace
