// The cached rects and draw-order lists must follow every kind of tree change at once.
#include <functional>

#include "support/UiFixture.h"
#include "platform/ui/UiTree.h"

#define RIDGELINE_ALLOCATION_COUNTER_API_ONLY
#include "support/AllocationCounter.h"

namespace {

SceneObject* TopAt(Vector2 p) {
    auto hits = EventSystem::current().RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

class UiCacheTest : public UiFixture {};

TEST_F(UiCacheTest, RectsFollowShapeAndReparentingOfAnyAncestor) {
    RectTransform* a = Box("A", {500, 400}, {400, 200});
    RectTransform* b = Box("B", {500, 400}, {100, 100});
    RectTransform* mid = RectTransform::Create("Mid", a->transform());
    mid->SetAnchors({0, 0}, {1, 1});
    mid->SetSizeDelta({0, 0});
    RectTransform* leaf = RectTransform::Create("Leaf", mid->transform());
    leaf->SetAnchors({0, 0}, {0.5f, 1});
    leaf->SetSizeDelta({0, 0});
    EXPECT_FLOAT_EQ(leaf->rect().width, 200);
    a->SetSizeDelta({600, 200});  // a grandparent's shape
    EXPECT_FLOAT_EQ(leaf->rect().width, 300);
    mid->transform()->SetParent(b->transform(), false);  // the parent moves under another rect
    EXPECT_FLOAT_EQ(leaf->rect().width, 50);
    EXPECT_FLOAT_EQ(leaf->rect().height, 100);
    // The parent loses its rect: the leaf is measured as a root.
    mid->transform()->SetParent(nullptr, false);
    EXPECT_FLOAT_EQ(leaf->rect().width, 0);
    Vector3 c[4];
    mid->transform()->SetParent(b->transform(), false);
    leaf->GetWorldCorners(c);
    const float before = c[0].x;
    b->SetPosition({100, 100, 0});  // a pose change above moves the cached corners too
    leaf->GetWorldCorners(c);
    EXPECT_FLOAT_EQ(c[0].x, before - 400);
    EXPECT_FLOAT_EQ(c[2].x - c[0].x, 50);
}

TEST_F(UiCacheTest, HitTestFollowsOrderActivationComponentsAndDestroyInTheSameFrame) {
    Image* back = ImageBox("Back", {500, 400}, {200, 200});
    Image* front = ImageBox("Front", {500, 400}, {200, 200});
    const Vector2 p{500, 400};
    EXPECT_EQ(TopAt(p), front->gameObject());
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(TopAt(p), back->gameObject());
    back->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt(p), front->gameObject());
    back->gameObject()->SetActive(true);
    auto* cover = Box("Cover", {500, 400}, {200, 200});
    EXPECT_EQ(TopAt(p), back->gameObject());  // no graphic yet
    cover->gameObject()->AddComponent<Image>();
    EXPECT_EQ(TopAt(p), cover->gameObject());
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt(p), back->gameObject());
    group->blocksRaycasts = true;
    auto* nested = cover->gameObject()->AddComponent<Canvas>();
    nested->SetEnabled(false);
    EXPECT_EQ(TopAt(p), back->gameObject());
    Destroy(cover->gameObject());
    Destroy(back->gameObject());
    Engine::Step();
    EXPECT_EQ(TopAt(p), front->gameObject());
    // A new object built in the freed place is seen as new.
    Image* again = ImageBox("Again", {500, 400}, {200, 200});
    EXPECT_EQ(TopAt(p), again->gameObject());
}

TEST_F(UiCacheTest, RootCanvasesFollowCanvasesAddedNestedMovedOutSwitchedOffReorderedAndDestroyed) {
    using Roots = std::vector<Canvas*>;
    auto* a = SceneObject::Create("A");
    Canvas* ca = a->AddComponent<Canvas>();
    auto* b = SceneObject::Create("B");
    Canvas* cb = b->AddComponent<Canvas>();
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{canvas, ca, cb}));
    cb->sortingOrder = -1;
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, ca}));
    auto* mid = SceneObject::Create("Mid", a->transform());
    b->transform()->SetParent(mid->transform(), false);  // under another canvas, two levels down
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{canvas, ca}));
    a->SetActive(false);
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{canvas}));
    a->SetActive(true);
    b->transform()->SetParent(nullptr, false);
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, ca}));
    Canvas* cm = mid->AddComponent<Canvas>();  // nested: not a root, and now a holder above what comes under it
    auto* c = SceneObject::Create("C", mid->transform());
    Canvas* cc = c->AddComponent<Canvas>();
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, ca}));
    c->transform()->SetParent(nullptr, false);
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, ca, cc}));
    c->transform()->SetParent(mid->transform(), false);
    Destroy(cm);  // mid holds no canvas any more; a still does
    Engine::Step();
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, ca}));
    c->transform()->SetParent(nullptr, false);
    DestroyImmediate(a);
    EXPECT_EQ(UiSystem::RootCanvases(), (Roots{cb, canvas, cc}));
    // Objects built where the destroyed ones were hold no canvas: one under them is a root.
    auto* holderless = SceneObject::Create("Holderless");
    SceneObject::Create("Under", holderless->transform())->AddComponent<Canvas>();
    EXPECT_EQ(UiSystem::RootCanvases().size(), 4u);
}

// A canvas keeps its scaler and rect between frames: one added later must be used, one removed forgotten.
TEST_F(UiCacheTest, AWorldCanvasUsesAScalerAddedLaterAndForgetsOneRemoved) {
    auto* label = SceneObject::Create("Label");
    Canvas* world = label->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    Engine::Step();
    EXPECT_EQ(world->scaleFactor(), 1.0f);
    EXPECT_EQ(world->rect(), label->GetComponent<RectTransform>());
    auto* scaler = label->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    Engine::Step();
    EXPECT_EQ(world->scaleFactor(), 2.0f);
    Destroy(scaler);
    Engine::Step();
    world->SetScaleFactor(3);
    Engine::Step();
    EXPECT_EQ(world->scaler(), nullptr);
    EXPECT_EQ(world->scaleFactor(), 3.0f) << "no scaler left to set it";
}

TEST_F(UiCacheTest, LayoutRebuildSeesChildrenAddedAndHiddenBetweenRebuilds) {
    RectTransform* list = Box("List", {500, 400}, {300, 600});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> cells;
    auto addCell = [&] {
        auto* c = RectTransform::Create("Cell", list->transform());
        c->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
        cells.push_back(c);
    };
    addCell();
    addCell();
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(cells[1]->anchoredPosition().y, -150);
    cells[0]->gameObject()->SetActive(false);
    addCell();
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(cells[1]->anchoredPosition().y, -50);
    EXPECT_FLOAT_EQ(cells[2]->anchoredPosition().y, -150);
    cells[2]->GetComponent<LayoutElement>()->ignoreLayout = true;
    cells[1]->GetComponent<LayoutElement>()->SetPreferredHeight(40);
    cells[0]->gameObject()->SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(cells[1]->anchoredPosition().y, -120);
    EXPECT_FLOAT_EQ(cells[1]->rect().height, 40);
}

// An element that counts the layout passes it takes part in.
class CountingElement : public SceneComponent, public ILayoutElement {
public:
    int passes = 0;
    float height = 30;
    void CalculateLayoutInputHorizontal() override { ++passes; }
    float preferredHeight() const override { return height; }
};

// The frame lays a root out again only when something its layout reads has changed: after each kind of change
// the next frame leaves the layout as a full rebuild would, and frames without a change lay nothing out.
TEST_F(UiCacheTest, TheFrameLayoutFollowsEachChangeItReadsAndSkipsRootsThatDidNotChange) {
    ASSERT_TRUE(Font::Default().loaded());
    RectTransform* list = Box("List", {500, 400}, {300, 600});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(RectTransform::Create("Cell", list->transform()));
        cells.back()->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(100);
    }
    RectTransform* label = RectTransform::Create("Label", list->transform());
    Text* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "short";
    auto* counter = RectTransform::Create("Counter", list->transform())->gameObject()->AddComponent<CountingElement>();
    auto* sized = RectTransform::Create("Sized", root->transform());
    sized->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* sizedText = sized->gameObject()->AddComponent<Text>();
    sizedText->fontSize = 20;
    sizedText->text = "fit";

    auto shapes = [&] {
        std::vector<float> v;
        for (Transform* t : list->transform()->children())
            if (auto* r = t->gameObject()->GetComponent<RectTransform>()) {
                v.push_back(r->anchoredPosition().y);
                v.push_back(r->rect().width);
                v.push_back(r->rect().height);
            }
        v.push_back(sized->rect().width);
        return v;
    };
    Engine::RunFrames(3);
    const int settled = counter->passes;
    Engine::RunFrames(5);
    EXPECT_EQ(counter->passes, settled);  // nothing changed: not laid out

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"an element's preferred height", [&] { cells[1]->GetComponent<LayoutElement>()->SetPreferredHeight(40); }},
        {"a cell switched off", [&] { cells[0]->gameObject()->SetActive(false); }},
        {"a cell switched on again", [&] { cells[0]->gameObject()->SetActive(true); }},
        {"an element left out of the layout", [&] { cells[2]->GetComponent<LayoutElement>()->ignoreLayout = true; }},
        {"the group's spacing", [&] { group->spacing = 12; }},
        {"the group's padding", [&] { group->padding.top = 30; }},
        {"the group's size", [&] { list->SetSizeDelta({200, 600}); }},
        {"a wrapped text grown", [&] { text->text = "a label long enough to wrap onto several lines in the list"; }},
        {"a text's font size", [&] { text->fontSize = 26; }},
        {"a fitted text", [&] { sizedText->text = "a wider fitted label"; }},
        {"a custom element's answer", [&] { counter->height = 70; }},
        {"a cell added", [&] {
             RectTransform::Create("Late", list->transform())->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(55);
         }},
        {"a layout element switched off", [&] { cells[1]->GetComponent<LayoutElement>()->SetEnabled(false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const std::vector<float> before = shapes();
        const int passes = counter->passes;
        c.make();
        Engine::Step();
        EXPECT_GT(counter->passes, passes);
        const std::vector<float> framed = shapes();
        EXPECT_NE(framed, before);
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        EXPECT_EQ(shapes(), framed);  // the frame's layout was whole
        Engine::RunFrames(3);
        const int quiet = counter->passes;
        Engine::RunFrames(3);
        EXPECT_EQ(counter->passes, quiet);
    }
}

// A soldier's world-space label with nothing to lay out is passed over by the frame's passes once settled: each
// change that gives those passes work again must be seen on the next frame, and its tree must stay kept.
TEST_F(UiCacheTest, AQuietWorldCanvasIsTakenUpAgainWhenItsModeTreeOrOrderChanges) {
    auto* label = SceneObject::Create("Label");
    Canvas* world = label->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    RectTransform* rect = label->GetComponent<RectTransform>();
    rect->SetSizeDelta({240, 80});
    RectTransform::Create("Fill", rect->transform())->gameObject()->AddComponent<Image>();
    Engine::RunFrames(3);
    const UiTree* tree = &UiTree::For(label);
    const uint64_t builds = tree->builds;
    // Longer than a tree may go unused, then a new root makes the trees be swept: the label keeps its own.
    Engine::RunFrames(UiTree::kIdleFrames + 10);
    SceneObject::Create("Other")->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    Engine::Step();
    EXPECT_EQ(&UiTree::For(label), tree);
    EXPECT_EQ(UiTree::For(label).builds, builds);

    // Switched to the screen: fitted over it on the next frame.
    world->renderMode = RenderMode::ScreenSpaceOverlay;
    Engine::Step();
    EXPECT_EQ(rect->sizeDelta(), Vector2(1000, 800));
    world->renderMode = RenderMode::WorldSpace;
    rect->SetSizeDelta({240, 80});
    Engine::RunFrames(3);

    // A layout group added: its cells are placed on the next frame.
    auto* group = label->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 2; ++i) {
        cells.push_back(RectTransform::Create("Cell", rect->transform()));
        cells.back()->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
    }
    Engine::Step();
    EXPECT_FLOAT_EQ(cells[0]->rect().height, 30);
    EXPECT_FLOAT_EQ(cells[1]->anchoredPosition().y - cells[0]->anchoredPosition().y, -30);
    Destroy(group);
    Engine::RunFrames(3);

    // Reordered while switched off: drawn in its new place once on again.
    label->SetActive(false);
    Engine::Step();
    world->sortingOrder = -1;
    Engine::Step();
    label->SetActive(true);
    Engine::Step();
    EXPECT_EQ(UiSystem::RootCanvases().front(), world);
}

// A battle lays out one world-space canvas per soldier every frame: each keeps its cached tree, so a steady
// frame of layouts allocates nothing however many there are.
TEST_F(UiCacheTest, ManyCanvasesLaidOutEveryFrameKeepTheirTreesWithoutAllocating) {
    std::vector<RectTransform*> bars;
    for (int i = 0; i < 200; ++i) {
        RectTransform* bar = Box("Bar", {float(10 + i), 400}, {100, 20});
        RectTransform::Create("Fill", bar->transform())->gameObject()->AddComponent<Image>();
        bars.push_back(bar);
    }
    auto layOut = [&] {
        for (RectTransform* bar : bars) LayoutRebuilder::ForceRebuildLayoutImmediate(bar);
    };
    layOut();
    unsigned long long allocations = 0;
    for (int frame = 0; frame < 3; ++frame) {
        AllocationCounter::Scope counting;
        layOut();
        allocations += counting.Allocations();
    }
    EXPECT_EQ(allocations, 0u);
}

// A root laid out again after its tree was forgotten (a pooled label shown again) builds into a forgotten
// tree's storage: the layout is still its own, not that of the root the storage served last.
TEST_F(UiCacheTest, ARootLaidOutAfterItsTreeWasForgottenLaysOutItsOwnChildren) {
    auto makeList = [&](const char* name, float cellHeight, int cells) {
        RectTransform* list = Box(name, {500, 400}, {300, 600});
        list->gameObject()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
        for (int i = 0; i < cells; ++i)
            RectTransform::Create("Cell", list->transform())->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(
                cellHeight);
        return list;
    };
    RectTransform* a = makeList("A", 100, 3);
    RectTransform* b = makeList("B", 50, 3);
    auto cellY = [](RectTransform* list, int i) {
        return list->transform()->children()[size_t(i)]->gameObject()->GetComponent<RectTransform>()->anchoredPosition().y;
    };
    LayoutRebuilder::ForceRebuildLayoutImmediate(a);
    EXPECT_FLOAT_EQ(cellY(a, 2), -250);
    Engine::RunFrames(130);  // A's tree goes idle; B's layout takes its storage
    LayoutRebuilder::ForceRebuildLayoutImmediate(b);
    EXPECT_FLOAT_EQ(cellY(b, 2), -125);
    Engine::RunFrames(130);
    a->transform()->children()[0]->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(a);
    EXPECT_FLOAT_EQ(cellY(a, 1), -50);
    EXPECT_FLOAT_EQ(cellY(a, 2), -150);
    EXPECT_FLOAT_EQ(cellY(b, 2), -125);
}

}  // namespace
