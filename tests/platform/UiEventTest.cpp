/*
 * Drives simulated fingers, mouse buttons and typed text through the UI and checks which object
 * hears of them. Simulated input takes effect at the next Engine::Step, so the tests queue it,
 * step, and then look at logs, click counts or the Input state. Changes to groups, masks, sibling
 * order and layers are instead checked straight away, by asking for the hits or the draw list with
 * no step between. Boxes are placed in screen pixels, and a later sibling lies over an earlier
 * one.
 */
#include "support/UiFixture.h"

using EventsTest = UiFixture;

// Press, drag and click are tracked per finger, and each log entry reads name:event#finger. Finger
// 1 presses, drags and lifts while finger 0 stays down, and neither may disturb the other's
// sequence.
TEST_F(EventsTest, TwoFingersAtOnceGoToTheirOwnHandlers) {
    std::vector<std::string> log;
    auto* held = ImageBox("Held", {200, 400}, {100, 100})->gameObject()->AddComponent<EventRecorder>();
    auto* dragged = ImageBox("Dragged", {700, 400}, {200, 200})->gameObject()->AddComponent<EventRecorder>();
    held->log = dragged->log = &log;

    Input::SimulatePointerDown(0, {200, 400});
    Input::SimulatePointerDown(1, {700, 400});
    Engine::Step();
    // A 40 pixel move is enough to start the drag, and it logs both begin and drag in one step;
    // the next move logs only another drag.
    Input::SimulatePointerMove(1, {740, 400});
    Engine::Step();
    Input::SimulatePointerMove(1, {760, 410});
    Engine::Step();
    Input::SimulatePointerUp(1, {760, 410});
    Engine::Step();
    EXPECT_TRUE(EventSystem::current().GetPointerData(0) != nullptr) << "finger 0 still held";
    Input::SimulatePointerUp(0, {200, 400});
    Engine::Step();

    std::vector<std::string> heldEvents, draggedEvents;
    // Both recorders write to one log, so it is split by name: rfind with position 0 can match
    // only at the start, which makes it a prefix test.
    for (auto& l : log) (l.rfind("Held", 0) == 0 ? heldEvents : draggedEvents).push_back(l);
    EXPECT_EQ(heldEvents, (std::vector<std::string>{"Held:down#0", "Held:up#0", "Held:click#0"}));
    // The release gives up, click and end in that order. The click survives the drag because the
    // same object took both the press and the drag; the next test covers the case where they
    // differ.
    EXPECT_EQ(draggedEvents, (std::vector<std::string>{"Dragged:down#1", "Dragged:begin#1", "Dragged:drag#1",
                                                       "Dragged:drag#1", "Dragged:up#1", "Dragged:click#1",
                                                       "Dragged:end#1"}));
}

// The button takes the press but not the drag, so a drag goes up to the Row's recorder. Once it
// starts, the press on the button has to be given up, or letting go would also click it.
TEST_F(EventsTest, DragFromAButtonMovesToTheDraggingAncestorAndCancelsTheClick) {
    std::vector<std::string> log;
    auto* row = ImageBox("Row", {500, 400}, {600, 200});
    row->gameObject()->AddComponent<EventRecorder>()->log = &log;
    auto* item = ImageBox("Item", {500, 400}, {100, 100}, row->transform());
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // Below the threshold it is still a click on the button.
    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    // 5 pixels stay under the drag threshold, while the 30 pixels of the second press pass it.
    Input::SimulatePointerMove(0, {505, 400});
    Engine::Step();
    Input::SimulatePointerUp(0, {505, 400});
    Engine::Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty()) << "the row saw nothing but the press went to the button";

    Input::SimulatePointerDown(0, {500, 400});
    Engine::Step();
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), item->gameObject());
    Input::SimulatePointerMove(0, {530, 400});
    Engine::Step();
    EXPECT_FALSE(button->isPointerDown()) << "the button got its up when the drag began";
    Input::SimulatePointerUp(0, {530, 400});
    Engine::Step();
    EXPECT_EQ(clicks, 1);
    // The row gets no down, up or click: the press belonged to the button, and only the drag was
    // handed on.
    EXPECT_EQ(log, (std::vector<std::string>{"Row:begin#0", "Row:drag#0", "Row:end#0"}));
}

// Both fingers press the button while it still takes rays, and both lift before a single step. The
// first click turns the group off, so the second release has to be tested against the group as it
// is by then, not as it was when the frame began.
TEST_F(EventsTest, BlocksRaycastsOffStopsASecondTapInTheSameFrame) {
    auto* panel = Box("Panel", {500, 400}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    auto* button = ImageBox("Reply", {500, 400}, {200, 100}, panel->transform())->gameObject()->AddComponent<Button>();
    int replies = 0;
    button->onClick.AddListener([&] {
        ++replies;
        group->blocksRaycasts = false;  // what a dialog does when it starts hiding
    });
    Input::SimulatePointerDown(0, {480, 400});
    Input::SimulatePointerDown(1, {520, 400});
    Engine::Step();
    Input::SimulatePointerUp(0, {480, 400});
    Input::SimulatePointerUp(1, {520, 400});
    Engine::Step();
    EXPECT_EQ(replies, 1);
    // The panel has no graphic of its own, so with the button blocked nothing is left to hit at
    // this point.
    EXPECT_FALSE(EventSystem::current().IsPointOverUi({500, 400}));
}

// Hits come back topmost first, so index 0 is the object that would take a press. Each change
// below must show in the very next query.
TEST_F(EventsTest, TopmostTargetWinsAndHiddenOrNonTargetGraphicsDoNot) {
    auto* back = ImageBox("Back", {500, 400}, {300, 300});
    auto* front = ImageBox("Front", {500, 400}, {100, 100});
    auto hits = EventSystem::current().RaycastAll({500, 400});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, front->gameObject());
    front->raycastTarget = false;
    EXPECT_EQ(EventSystem::current().RaycastAll({500, 400})[0].gameObject, back->gameObject());
    // A sibling order change puts Back on top.
    front->raycastTarget = true;
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(EventSystem::current().RaycastAll({500, 400})[0].gameObject, back->gameObject());
    // A nested canvas switched off hides its subtree from hits and drawing while it stays active.
    auto* nested = back->gameObject()->AddComponent<Canvas>();
    // Back was just made topmost, so Front can come first here only if Back's whole subtree is
    // passed over.
    nested->SetEnabled(false);
    EXPECT_EQ(EventSystem::current().RaycastAll({500, 400})[0].gameObject, front->gameObject());
    for (auto& d : UiSystem::CollectDrawList()) EXPECT_NE(d.graphic, back);
    EXPECT_TRUE(back->gameObject()->activeInHierarchy());
    // A layer mask leaves out graphics on other layers.
    front->gameObject()->layer = 5;
    // The mask has one bit per layer: 1 << 5 lets Front through. With 1 << 0 nothing is hit, as
    // Front is on layer 5 and Back is still hidden by its canvas.
    EXPECT_TRUE(EventSystem::current().IsPointOverUi({500, 400}, 1 << 5));
    EXPECT_FALSE(EventSystem::current().IsPointOverUi({500, 400}, 1 << 0));
}

TEST_F(EventsTest, GroupAlphaMultipliesAndInteractableIsAndedDown) {
    auto* outer = Box("Outer", {500, 400}, {400, 400});
    auto* inner = Box("Inner", {500, 400}, {200, 200}, outer->transform());
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    auto* img = inner->gameObject()->AddComponent<Image>();
    auto* button = inner->gameObject()->AddComponent<Button>();
    auto items = UiSystem::CollectDrawList();
    ASSERT_EQ(items.size(), 1u);
    // 0.5 from the outer group times 0.5 from the inner one gives 0.25. There is one item because
    // Outer has no graphic.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_EQ(items[0].graphic, img);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The inner group is still interactable itself; one group switched off above it is enough to
    // disable the button.
    g1->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap(0, {500, 400});
    EXPECT_EQ(clicks, 0);
    // The inner group now stands alone: the outer one stays off, yet no longer reaches the button.
    g2->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    Tap(0, {500, 400});
    EXPECT_EQ(clicks, 1);
    // Alpha 0 is invisible but still blocks rays.
    g2->alpha = 0;
    EXPECT_TRUE(EventSystem::current().IsPointOverUi({500, 400}));
}

// The view spans y 300 to 500 and the cell y 450 to 650, so only the strip from 450 to 500 can be
// hit: 480 lies in it, while 600 is on the cell but outside the view.
TEST_F(EventsTest, MaskClipsHitsAndToggleFlips) {
    auto* view = Box("View", {500, 400}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* cell = ImageBox("Cell", {500, 550}, {100, 200}, view->transform());
    EXPECT_TRUE(EventSystem::current().IsPointOverUi({500, 480}));
    EXPECT_FALSE(EventSystem::current().IsPointOverUi({500, 600})) << "outside the mask";
    auto* toggle = cell->gameObject()->AddComponent<Toggle>();
    // Starts as true so that the false at the end can only have come from the listener.
    bool seen = true;
    toggle->onValueChanged.AddListener([&](bool on) { seen = on; });
    Tap(3, {500, 480});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(seen);
}

// Text sent in several pieces before one step is joined in order, and it lasts for that frame
// only. The same goes for the down and up flags of a button, while GetMouseButton stays true from
// press to release.
TEST_F(EventsTest, TypedTextRightButtonAndMouseAxesAreOneFramesState) {
    Input::SimulatePointerDown(Input::MousePointerId, {100, 100});
    Input::SimulateText("user.");
    Input::SimulateText("info");
    Input::SimulateMouseButton(1, true);
    Engine::Step();
    EXPECT_EQ(Input::inputString(), "user.info");
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    Input::SimulatePointerMove(Input::MousePointerId, {130, 80});
    Engine::Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    // The axes give a tenth of the pixels moved in the frame: 30 right is 3, 20 down is -2. A
    // frame without a move gives 0, as the last check shows.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    Input::SimulateMouseButton(1, false);
    Engine::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}
