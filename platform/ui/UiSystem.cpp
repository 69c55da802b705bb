// The UI system: canvas registry, the draw-order walk, hit testing, the draw list, and the frame hooks.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTree.h"

namespace {

// A root canvas as the per-frame passes keep it between frames.
struct RootEntry {
    Canvas* canvas;
    SceneObject* object;
    int order;  // its sorting order when listed: the list is sorted again when one moves
    // Its object's tree version when a pass found it needs nothing every frame (world space, no scaler, a
    // settled layout with no controller); 0 when it does. It stays so while that version and its mode stand.
    uint64_t quietTree;
};

struct UiState {
    // In registration order (the order equal sorting orders draw and hit-test in). An unregistered canvas
    // leaves an empty slot, dropped with the gone ones when the holders are listed again.
    std::vector<Ref<Canvas>> canvases;
    // The objects that hold a registered canvas, sorted, for the root test below; sorted again only when the
    // set of canvases changes, not on every pass.
    std::vector<const SceneObject*> holders;
    bool holdersStale = true;
    uint64_t holdersVersion = 1;  // moves on whenever the holders are listed again
    // The registered canvases with no canvas above (active or not), in sorting order (stable), kept while the
    // holders and every object's parent stay as they were. A canvas leaves the registry when it is destroyed
    // (its hook or, failing that, its destructor), which makes the holders stale: no entry outlives its canvas.
    std::vector<RootEntry> roots;
    bool rootsKnown = false;
    uint64_t rootsHolders = 0, rootsParents = 0;
    uint64_t rootsGeneration = 0;  // moves on whenever the list is made again
};
// Never destroyed: a canvas freed at exit still unregisters.
UiState& State() {
    static UiState* s = new UiState;
    return *s;
}

const std::vector<const SceneObject*>& CanvasHolders() {
    UiState& s = State();
    if (!s.holdersStale) return s.holders;
    std::erase_if(s.canvases, [](const Ref<Canvas>& r) { return !r; });
    s.holders.clear();
    for (size_t i = 0; i < s.canvases.size(); ++i) {
        Canvas* c = s.canvases[i].Get();
        c->registrySlot = uint32_t(i);
        s.holders.push_back(c->gameObject());
    }
    std::sort(s.holders.begin(), s.holders.end());
    s.holdersStale = false;
    ++s.holdersVersion;
    return s.holders;
}

// Lists the canvases no object above holds a canvas for; false when a canvas had gone. Their ancestors being
// active, every canvas on them has woken and registered, so the holders list answers without looking through
// every component above (and the canvas keeps the answer until the hierarchy or the list changes).
bool TryListRoots() {
    UiState& s = State();
    s.roots.clear();
    const std::vector<const SceneObject*>& holders = CanvasHolders();
    for (auto& r : s.canvases) {
        Canvas* c = r.Get();
        // A canvas gone without saying so (its holder's address may come back for another object) renews
        // the list.
        if (!c) {
            s.holdersStale = true;
            return false;
        }
        if (c->HasCanvasAbove(holders, s.holdersVersion)) continue;
        const RootEntry e{c, c->gameObject(), c->sortingOrder, 0};
        // Insertion keeps equal orders as registered; most roots share the default order and go at the end.
        if (!s.roots.empty() && s.roots.back().order <= e.order) {
            s.roots.push_back(e);
            continue;
        }
        auto at = std::upper_bound(s.roots.begin(), s.roots.end(), e.order,
                                   [](int order, const RootEntry& x) { return order < x.order; });
        s.roots.insert(at, e);
    }
    return true;
}

void ListRoots() {
    UiState& s = State();
    if (!TryListRoots()) TryListRoots();  // the second pass works on the renewed list
    s.rootsKnown = true;
    s.rootsHolders = s.holdersVersion;
    s.rootsParents = SceneObject::ParentStamp();
    ++s.rootsGeneration;
}

// The kept list, made again when the canvases or a parent changed.
std::vector<RootEntry>& Roots() {
    UiState& s = State();
    if (!s.rootsKnown || s.holdersStale || s.rootsHolders != s.holdersVersion ||
        s.rootsParents != SceneObject::ParentStamp())
        ListRoots();
    return s.roots;
}

// Visits the entries of the roots active in the hierarchy, in sorting order: the list is made again (and the
// visit started over) when one's sorting order has moved. An inactive one is no root now; its order is looked
// at when it is active again.
template <class Visit, class Restart>
void VisitActiveRoots(Visit&& visit, Restart&& restart) {
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<RootEntry>& roots = Roots();
        bool reordered = false;
        for (size_t i = 0; i < roots.size(); ++i) {
            RootEntry& e = roots[i];
            if (!e.object->activeInHierarchy()) continue;
            if (e.canvas->sortingOrder != e.order) {
                reordered = true;
                break;
            }
            visit(i, e);
        }
        if (!reordered) return;
        ListRoots();
        restart();
    }
}

// The root canvases in sorting order (stable): the listed ones active in the hierarchy.
void CollectRoots(std::vector<Canvas*>& out) {
    out.clear();
    VisitActiveRoots([&](size_t, RootEntry& e) { out.push_back(e.canvas); }, [&] { out.clear(); });
}

// A root canvas a per-frame pass looks at, with its place on the kept list.
struct RootWork {
    Canvas* canvas;
    size_t entry;
};

// The roots a per-frame pass has work for, in sorting order: a quiet one (see RootEntry) is passed over.
void CollectWork(std::vector<RootWork>& out, uint64_t& generation) {
    out.clear();
    VisitActiveRoots(
        [&](size_t i, RootEntry& e) {
            if (e.quietTree != 0) {
                if (e.canvas->renderMode == RenderMode::WorldSpace && e.object->treeVersion() == e.quietTree) return;
                e.quietTree = 0;
            }
            out.push_back({e.canvas, i});
        },
        [&] { out.clear(); });
    generation = State().rootsGeneration;
}

// Per-frame passes reuse lists; one nested inside another (a layout hook forcing an update) gets its own.
struct WorkList {
    static inline std::vector<RootWork> lists[4];
    static inline int depth = 0;
    std::vector<RootWork> local;
    std::vector<RootWork>& list;
    uint64_t generation = 0;
    WorkList() : list(depth < 4 ? lists[depth] : local) {
        ++depth;
        CollectWork(list, generation);
    }
    ~WorkList() {
        list.clear();
        --depth;
    }
    // The kept entry of a root, while the list it came from stands.
    RootEntry* Entry(const RootWork& w) const {
        UiState& s = State();
        return s.rootsGeneration == generation && w.entry < s.roots.size() ? &s.roots[w.entry] : nullptr;
    }
};

// Canvas::UpdateRootRect of a known root: a world-space canvas without a scaler has nothing to update, and
// soldiers carry such canvases by the hundred.
void UpdateRoot(Canvas* c) {
    if (c->renderMode == RenderMode::WorldSpace && !c->scaler()) return;
    c->UpdateRootRect();
}

class UiFrameSystem final : public EngineSystem {
public:
    void OnInput() override {
        {
            WorkList roots;
            for (const RootWork& w : roots.list) UpdateRoot(w.canvas);
        }
        EventSystem::current().Process();
    }
    void OnLayout() override { UiSystem::UpdateCanvases(); }
    void OnShutdown() override {
        State().canvases.clear();
        State().holders.clear();
        State().holdersStale = true;
        State().roots.clear();
        State().rootsKnown = false;
        UiTree::Clear();
        EventSystem::current().Reset();
    }
    int Order() const override { return 0; }
};

Rect BoundsOf(const Vector3 c[4]) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct WalkState {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* root = nullptr;
};

void WalkTree(const UiTree& t, Canvas* root, std::vector<UiSystem::Node>& out) {
    struct Frame {
        int end;
        WalkState st;
    };
    static std::vector<Frame> stack;  // main thread only; kept to spare the allocation
    stack.clear();
    WalkState cur;
    cur.root = root;
    const int count = int(t.nodes.size());
    int i = 0;
    while (i < count) {
        while (!stack.empty() && i >= stack.back().end) {
            cur = stack.back().st;
            stack.pop_back();
        }
        const UiTree::Node& n = t.nodes[size_t(i)];
        if (!n.object->activeSelf()) {
            i = n.end;
            continue;
        }
        if (!n.hasUi) {
            if (n.end > i + 1) stack.push_back({n.end, cur});
            ++i;
            continue;
        }
        WalkState st = cur;
        bool hidden = false;
        const UiTree::Comp* comps = t.comps.data() + n.compBegin;
        for (int k = 0; k < n.compCount && !hidden; ++k) {
            const UiTree::Comp& c = comps[k];
            switch (c.kind) {
                case UiTree::CanvasKind:
                    if (!c.c->enabled()) hidden = true;  // hidden and un-hit, the objects stay active
                    break;
                case UiTree::GroupKind: {
                    auto* g = static_cast<CanvasGroup*>(c.c);
                    if (!g->enabled()) break;
                    if (g->ignoreParentGroups) {
                        st.alpha = g->alpha;
                        st.blocks = g->blocksRaycasts;
                    } else {
                        st.alpha *= g->alpha;
                        st.blocks = st.blocks && g->blocksRaycasts;
                    }
                    break;
                }
                case UiTree::MaskKind: {
                    if (!c.c->enabled() || st.root->renderMode == RenderMode::WorldSpace || !n.rect) break;
                    Vector3 corners[4];
                    n.rect->GetWorldCorners(corners);
                    Rect r = BoundsOf(corners);
                    st.clip = st.clipped ? Intersect(st.clip, r) : r;
                    st.clipped = true;
                    break;
                }
                default:
                    break;
            }
        }
        if (hidden) {
            i = n.end;
            continue;
        }
        for (int k = 0; k < n.compCount; ++k)
            if (comps[k].kind == UiTree::GraphicKind && comps[k].c->enabled())
                out.push_back({static_cast<Graphic*>(comps[k].c), st.alpha, st.blocks, st.clipped, st.clip, st.root, n.rect});
        if (n.end > i + 1) {
            stack.push_back({n.end, cur});
            cur = st;
        }
        ++i;
    }
}

// The corners of a graphic in screen pixels; false when the canvas has no projection.
bool ScreenCorners(const UiSystem::Node& n, Vector3 c[4]) {
    RectTransform* rt = n.rect;
    if (!rt) return false;
    rt->GetWorldCorners(c);
    if (n.root->renderMode != RenderMode::WorldSpace) return true;
    if (!n.root->worldToScreen) return false;
    for (int i = 0; i < 4; ++i) {
        Vector2 p = n.root->worldToScreen(c[i]);
        c[i] = {p.x, p.y, 0};
    }
    return true;
}

// Point in the parallelogram of the corners as seen along the screen's depth; never inverts a matrix,
// so rects flattened by a zero scale simply miss.
bool Inside(const Vector3 c[4], Vector2 p, Vector2* normalized) {
    Vector2 o{c[0].x, c[0].y}, e1{c[3].x - c[0].x, c[3].y - c[0].y}, e2{c[1].x - c[0].x, c[1].y - c[0].y};
    float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-9f) return false;
    Vector2 d = p - o;
    float a = (d.x * e2.y - d.y * e2.x) / det;
    float b = (e1.x * d.y - e1.y * d.x) / det;
    if (normalized) *normalized = {a, b};
    return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

}  // namespace

UiSystem& UiSystem::Get() {
    static UiSystem ui;
    static UiFrameSystem frame;
    static bool added = false;
    if (!added) {
        Engine::AddSystem(&frame);
        added = true;
    }
    return ui;
}

namespace {
// Whether the canvas's note points at itself in the list (a gone canvas's slot reads empty, so a new canvas
// at its address is not taken for it).
bool Listed(const Canvas* canvas) {
    const auto& v = State().canvases;
    return canvas->registrySlot < v.size() && v[canvas->registrySlot].Get() == canvas;
}
}  // namespace

// Spawning a crowd registers a canvas each: one look each, not a search of those before it.
void UiSystem::Register(Canvas* canvas) {
    Get();
    if (Listed(canvas)) return;
    auto& v = State().canvases;
    canvas->registrySlot = uint32_t(v.size());
    v.emplace_back(canvas);
    State().holdersStale = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    if (Listed(canvas)) State().canvases[canvas->registrySlot] = Ref<Canvas>();
    canvas->registrySlot = UINT32_MAX;
    State().holdersStale = true;
}

std::vector<Canvas*> UiSystem::RootCanvases() {
    std::vector<Canvas*> roots;
    CollectRoots(roots);
    return roots;
}

void UiSystem::Walk(std::vector<Node>& out) {
    out.clear();
    for (Canvas* c : RootCanvases()) {
        WalkTree(UiTree::For(c->gameObject()), c, out);
    }
}

// A root's layout is rebuilt only while what the rebuild reads keeps changing: after a change it runs until
// a rebuild leaves everything as it found it (settled), then not again until something moves.
void UiSystem::UpdateCanvases() {
    WorkList roots;
    for (const RootWork& w : roots.list) {
        Canvas* c = w.canvas;
        UpdateRoot(c);
        RectTransform* rect = c->rect();
        if (!rect) continue;
        UiTree* before = &UiTree::For(c->gameObject());
        uint64_t was = 0;
        const bool known = before->LayoutInputDigest(was);
        const uint64_t builds = before->builds;
        const UiTree* tree = before;
        if (!(known && before->layoutSettled && was == before->layoutDigest)) {
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
            UiTree& after = UiTree::For(c->gameObject());
            uint64_t now = 0;
            const bool stillKnown = after.LayoutInputDigest(now);
            after.layoutSettled = known && stillKnown && &after == before && after.builds == builds && now == was;
            after.layoutDigest = now;
            tree = &after;
        }
        // Settled with no controller anywhere, in world space without a scaler: the passes have nothing to do
        // here until its tree changes.
        if (RootEntry* e = roots.Entry(w)) {
            const bool quiet = tree->layoutSettled && !tree->nodes.empty() && !tree->nodes[0].controlsBelow &&
                               c->renderMode == RenderMode::WorldSpace && !c->scaler();
            e->quietTree = quiet ? c->gameObject()->treeVersion() : 0;
        }
    }
    // A quiet root's tree is not looked up by these passes: a slice of them each frame keeps theirs in use, so
    // they are not forgotten as idle (and built again when drawn or hit).
    UiState& s = State();
    if (s.holdersStale) return;  // a canvas destroyed by a layout hook: the list is made again first
    const size_t phase = size_t(Time::frameCount()) % UiTree::kKeepSlices;
    for (size_t i = phase; i < s.roots.size(); i += UiTree::kKeepSlices) {
        const RootEntry& e = s.roots[i];
        if (e.quietTree != 0 && e.object->activeInHierarchy()) UiTree::For(e.object);
    }
}

std::vector<UiDrawItem> UiSystem::CollectDrawList() {
    std::vector<Node> nodes;
    Walk(nodes);
    std::vector<UiDrawItem> items;
    items.reserve(nodes.size());
    for (const Node& n : nodes) {
        RectTransform* rt = n.rect;
        if (!rt) continue;
        UiDrawItem d;
        d.graphic = n.graphic;
        rt->GetWorldCorners(d.corners);
        d.screenRect = BoundsOf(d.corners);
        d.color = n.graphic->color;
        d.color.a *= n.alpha;
        d.worldSpace = n.root->renderMode == RenderMode::WorldSpace;
        d.sortingOrder = n.root->sortingOrder;
        d.clipped = n.clipped;
        d.clipRect = n.clip;
        d.scale = rt->transform()->lossyScale().x;
        if (n.clipped && !d.worldSpace && !d.screenRect.Overlaps(n.clip)) continue;  // scrolled out of view
        if (auto* img = dynamic_cast<const Image*>(n.graphic)) {
            d.kind = UiDrawItem::Kind::Quad;
            d.sprite = img->sprite.Get();
            d.imageType = img->type;
            d.fillMethod = img->fillMethod;
            d.fillOrigin = img->fillOrigin;
            d.fillClockwise = img->fillClockwise;
            d.fillAmount = img->fillAmount;
        } else if (auto* raw = dynamic_cast<const RawImage*>(n.graphic)) {
            d.kind = UiDrawItem::Kind::RawQuad;
            d.texture = raw->mainTexture();
            d.uvRect = raw->uvRect;
        } else if (auto* text = dynamic_cast<const Text*>(n.graphic)) {
            d.kind = UiDrawItem::Kind::Text;
            d.text = text;
        }
        items.push_back(d);
    }
    return items;
}

// ---------------------------------------------------------------- hit testing (EventSystem part)

std::vector<UiRaycastHit> EventSystem::RaycastAll(Vector2 p) const {
    static std::vector<UiSystem::Node> nodes;  // main thread only; kept to spare the allocation
    UiSystem::Walk(nodes);
    std::vector<UiRaycastHit> hits;
    for (int i = int(nodes.size()) - 1; i >= 0; --i) {
        const UiSystem::Node& n = nodes[i];
        if (!n.graphic->raycastTarget || !n.blocksRaycasts) continue;
        if (n.clipped && n.root->renderMode != RenderMode::WorldSpace && !n.clip.Contains(p)) continue;
        Vector3 c[4];
        if (!ScreenCorners(n, c)) continue;
        Vector2 local;
        if (!Inside(c, p, &local) || !n.graphic->RaycastLocal(local)) continue;
        hits.push_back({n.graphic, n.graphic->gameObject(), i});
    }
    return hits;
}

bool EventSystem::IsPointOverUi(Vector2 p, int layerMask) const {
    for (auto& h : RaycastAll(p))
        if (layerMask & (1 << h.gameObject->layer)) return true;
    return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId, int layerMask) const {
    const PointerState* ps = Input::GetPointer(pointerId);
    Vector2 p = ps ? ps->position : (pointerId == Input::MousePointerId ? Input::mousePosition() : Vector2{-1e9f, -1e9f});
    if (!ps && pointerId != Input::MousePointerId) return false;
    return IsPointOverUi(p, layerMask);
}
