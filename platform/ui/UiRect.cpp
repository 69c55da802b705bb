// Rects, canvases, scalers and groups.
#include <algorithm>
#include <cmath>

#include "platform/ui/Input.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTree.h"

// Computes UI rectangles from anchors, pivot and size delta, sizes root canvases to the screen,
// and checks whether controls may be used. Rects are worked out lazily: reading one asks its
// parent first, and stamps and versions let unchanged results be reused. The anchor, pivot, size
// and offset setters all end in Reshape, which holds anchored positions steady while the shape
// changes. A root canvas takes its scale from its scaler and writes its own rect and transform
// through the same path.
RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
    SceneObject* o = SceneObject::Create(name, parent);
    return Ensure(o);
}

RectTransform* RectTransform::Ensure(SceneObject* object) {
    // A null object gives null. An object that already has a RectTransform gets that one back, so
    // repeated calls never add a second.
    if (!object) return nullptr;
    if (auto* r = object->GetComponent<RectTransform>()) return r;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Awake() {}

// Gathers the global counters that a cached rect depends on. An equal stamp means no shape,
// transform or set of live rects has changed since it was taken.
RectTransform::Stamp RectTransform::Now() { return {s_shapeStamp, Transform::ChangeStamp(), s_rectSet}; }

// Creating or destroying a rect changes s_rectSet, which makes parentRect() look its parent up
// again instead of trusting a pointer that may be stale.
RectTransform::RectTransform() { ++s_rectSet; }
RectTransform::~RectTransform() { ++s_rectSet; }

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    if (p != _cachedParent || _cachedRectSet != s_rectSet) {
        _cachedParent = p;
        _cachedParentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
        _cachedRectSet = s_rectSet;
        // Version 0 means no valid rect. The version remembered for the previous parent says
        // nothing about the new one, so rect() must recompute.
        _rectVersion = 0;
    }
    return _cachedParentRect;
}

// Validates up the parent chain (cheap compares) and recomputes only what changed.
Rect RectTransform::rect() const {
    const Stamp now = Now();
    // Fast path: nothing changed anywhere since the last check, so the parent chain is not walked.
    if (_rectVersion != 0 && _rectStamp == now) return _rectCache;
    RectTransform* p = parentRect();
    Vector2 parentSize;
    uint64_t parentVersion = 0;
    if (p) {
        // Calling rect() on the parent first brings its _rectVersion up to date. Reading the
        // version before that call could miss a parent resize.
        parentSize = p->rect().size();
        parentVersion = p->_rectVersion;
    }
    // Something changed elsewhere, but neither this shape nor the parent's rect did. Only the
    // stamp is renewed, so the next call takes the fast path.
    if (_rectVersion != 0 && _cachedShape == _shapeVersion && _cachedParentVersion == parentVersion) {
        _rectStamp = now;
        return _rectCache;
    }
    // The anchors take a share of the parent and the size delta is added to it. A parent 800 wide
    // with anchors 0.25 to 0.75 and a delta of -20 gives 800 * 0.5 - 20 = 380. Without a parent
    // the size is the delta alone.
    Vector2 size{parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                 parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    // The pivot is the local origin, so a width of 380 with pivot 0.5 starts at x = -190.
    Rect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    // The version moves on only when the resulting numbers differ. A shape change that yields the
    // same rect therefore leaves the children's caches valid.
    if (_rectVersion == 0 || r.x != _rectCache.x || r.y != _rectCache.y || r.width != _rectCache.width ||
        r.height != _rectCache.height)
        _rectVersion = ++s_rectCounter;
    _rectCache = r;
    _cachedShape = _shapeVersion;
    _cachedParentVersion = parentVersion;
    _rectStamp = now;
    return r;
}

// Finds the point in the parent's local space that anchored positions are measured from: the
// pivot's place between the two anchors. For a parent spanning -400 to 400, anchors 0 and 1 with
// pivot 0.25 give -400 + 800 * 0.25 = -200. Without a parent it is zero, so anchored and local
// positions agree.
Vector2 RectTransform::AnchorReference(Vector2 aMin, Vector2 aMax, Vector2 pv) const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    return {pr.x + pr.width * (aMin.x + (aMax.x - aMin.x) * pv.x), pr.y + pr.height * (aMin.y + (aMax.y - aMin.y) * pv.y)};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = transform()->localPosition();
    Vector2 ref = AnchorReference(_anchorMin, _anchorMax, _pivot);
    return {lp.x - ref.x, lp.y - ref.y};
}

// Moves x and y only; the local z is read back and kept.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference(_anchorMin, _anchorMax, _pivot);
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}

// Unlike the 2D setter, this also replaces the local z, which is not relative to any anchor.
void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    Vector2 ref = AnchorReference(_anchorMin, _anchorMax, _pivot);
    transform()->SetLocalPosition({ref.x + p.x, ref.y + p.y, p.z});
}

// Changing the shape keeps this rect's anchored position and every descendant's.
static void CaptureBelow(RectTransform* r, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    // When the layout tree knows this rect, its flat node array replaces the walk over transforms
    // and component lookups.
    if (int i = UiTree::LayoutNodeOf(r); i >= 0) {
        const UiTree& t = *UiTree::layoutTree;
        // A node's subtree occupies the indices up to its end, so jumping from end to end visits
        // direct children only. Deeper rects are reached by recursion.
        for (int c = i + 1; c < t.nodes[size_t(i)].end; c = t.nodes[size_t(c)].end)
            if (RectTransform* k = t.nodes[size_t(c)].rect) {
                out.emplace_back(k, k->anchoredPosition());
                if (k->anchorMin() != k->anchorMax()) CaptureBelow(k, out);
            }
        return;
    }
    // Fallback for a rect outside the layout tree. A child without a RectTransform is skipped
    // together with everything below it.
    for (Transform* c : r->transform()->children())
        if (auto* k = c->gameObject()->GetComponent<RectTransform>()) {
            out.emplace_back(k, k->anchoredPosition());
            // A child with fixed anchors keeps its size, so its own children do not move.
            if (k->anchorMin() != k->anchorMax()) CaptureBelow(k, out);
        }
}

void RectTransform::Reshape(Vector2 aMin, Vector2 aMax, Vector2 pv, Vector2 sd) {
    // The same shape again (a pointer laid over its target every frame) moves nothing.
    auto same = [](Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; };
    if (same(aMin, _anchorMin) && same(aMax, _anchorMax) && same(pv, _pivot) && same(sd, _sizeDelta)) return;
    // Read before the fields change, because the anchored position is derived from the old anchors
    // and pivot.
    Vector2 own = anchoredPosition();
    // Kept between calls for their storage; a reshape nested in another's (a transform hook) gets its own.
    static std::vector<std::pair<RectTransform*, Vector2>> kept[4];
    static int depth = 0;
    std::vector<std::pair<RectTransform*, Vector2>> local;
    // The buffer is picked before depth is raised, so the outermost call uses kept[0] and a nested
    // one kept[1]. Beyond four levels the local vector serves, so no call clears a list that
    // another is still iterating.
    std::vector<std::pair<RectTransform*, Vector2>>& below = depth < 4 ? kept[depth] : local;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nested;
    below.clear();
    // Must run while the old shape is in force; afterwards the same local positions would read as
    // different anchored positions.
    CaptureBelow(this, below);
    _anchorMin = aMin;
    _anchorMax = aMax;
    _pivot = pv;
    _sizeDelta = sd;
    // _shapeVersion invalidates this rect's own cache, while s_shapeStamp ends the fast path for
    // every rect, so descendants check their parents again.
    ++_shapeVersion;
    ++s_shapeStamp;
    // Writes a new local position that gives the old anchored position under the new anchors. The
    // captured descendants then get the same treatment against their resized parents.
    SetAnchoredPosition(own);
    for (auto& [r, a] : below) r->SetAnchoredPosition(a);
    below.clear();
}

void RectTransform::SetAnchorMin(Vector2 v) { Reshape(v, _anchorMax, _pivot, _sizeDelta); }
void RectTransform::SetAnchorMax(Vector2 v) { Reshape(_anchorMin, v, _pivot, _sizeDelta); }
void RectTransform::SetAnchors(Vector2 mn, Vector2 mx) { Reshape(mn, mx, _pivot, _sizeDelta); }
void RectTransform::SetPivot(Vector2 v) { Reshape(_anchorMin, _anchorMax, v, _sizeDelta); }
void RectTransform::SetSizeDelta(Vector2 v) { Reshape(_anchorMin, _anchorMax, _pivot, v); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    Vector2 parentSize;
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 sd = _sizeDelta;
    // Solves the size formula in rect() for the delta. A size of 300 under an 800 wide parent with
    // anchors 0 to 0.5 needs 300 - 400 = -100.
    sd[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    SetSizeDelta(sd);
}

// Distance of the lower corner from the lower anchor; offsetMax is the same for the upper pair.
// Anchored position 10, delta 100 and pivot 0.5 give -40 and 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}
// Moves the lower corner and leaves the upper one in place. From offsets -40 and 60 with pivot
// 0.5, setting -20 shrinks the delta from 100 to 80 and moves the anchored position from 10 to 20,
// so offsetMax stays 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 ap = anchoredPosition();
    Reshape(_anchorMin, _anchorMax, _pivot, _sizeDelta - offset);
    SetAnchoredPosition(ap + Vector2::Scale(offset, Vector2::one() - _pivot));
}
// Mirror of SetOffsetMin: the size grows by the offset and the position moves by the pivot's
// share, which keeps the lower corner still.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 ap = anchoredPosition();
    Reshape(_anchorMin, _anchorMax, _pivot, _sizeDelta + offset);
    SetAnchoredPosition(ap + Vector2::Scale(offset, _pivot));
}

// Corners start at the minimum corner and go by minimum x, maximum y round to maximum x, minimum
// y. Callers that index them rely on this order.
void RectTransform::GetLocalCorners(Vector3 c[4]) const {
    Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 c[4]) const {
    const Stamp now = Now();
    // The stamp includes the transform counter, so a move of this rect or an ancestor also
    // discards the cached corners.
    if (_rectVersion != 0 && _cornerStamp == now) {
        for (int i = 0; i < 4; ++i) c[i] = _worldCorners[i];
        return;
    }
    GetLocalCorners(c);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) _worldCorners[i] = c[i] = m.MultiplyPoint3x4(c[i]);
    _cornerStamp = Now();
}

Vector3 RectTransform::position() const { return transform()->position(); }
void RectTransform::SetPosition(Vector3 p) { transform()->SetPosition(p); }

// ---------------------------------------------------------------- Canvas

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    UiSystem::Register(this);
    UpdateRootRect();
}
void Canvas::OnEnable() { UiSystem::Register(this); }
void Canvas::OnDestroy() { UiSystem::Unregister(this); }
// A canvas freed without its destruction hook (an object torn down without hooks) still leaves the list, so
// the UI system's kept root list never holds a freed canvas.
Canvas::~Canvas() {
    // UINT32_MAX marks a canvas that holds no slot in the registry and so has nothing to remove.
    if (registrySlot != UINT32_MAX) UiSystem::Unregister(this);
}

// Keeps the sibling scaler and rect until the object's component version changes. The separate
// flag lets a missing component be remembered as null too.
void Canvas::RefreshLookups() const {
    const SceneObject* o = gameObject();
    if (_lookupsKnown && o->componentsVersion() == _lookupVersion) return;
    _scaler = o->GetComponent<CanvasScaler>();
    _rect = o->GetComponent<RectTransform>();
    _lookupVersion = o->componentsVersion();
    _lookupsKnown = true;
}

// holders must be sorted by pointer for the binary search, and holdersVersion must change whenever
// its contents do, or the cached answer goes stale. The walk starts at the parent, so this
// canvas's own object does not count.
bool Canvas::HasCanvasAbove(const std::vector<const SceneObject*>& holders, uint64_t holdersVersion) const {
    if (_aboveHoldersVersion == holdersVersion && _aboveParentStamp == SceneObject::ParentStamp()) return _canvasAbove;
    bool above = false;
    for (const SceneObject* o = gameObject()->ParentObject(); o && !above; o = o->ParentObject())
        above = std::binary_search(holders.begin(), holders.end(), o);
    _canvasAbove = above;
    _aboveHoldersVersion = holdersVersion;
    _aboveParentStamp = SceneObject::ParentStamp();
    return above;
}

bool Canvas::isRootCanvas() const {
    SceneObject* p = gameObject()->ParentObject();
    return !p || !p->GetComponentInParent<Canvas>(true);
}

// Keeps overwriting the result on the way up, so the topmost canvas wins; with none above, the
// canvas itself is returned.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (SceneObject* o = gameObject()->ParentObject(); o; o = o->ParentObject())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return rootCanvas()->scaleFactor();
    return _scaleFactor;
}

void Canvas::UpdateRootRect() {
    if (!isRootCanvas()) return;
    // Comes first because the size below is divided by the scale. Without an enabled scaler the
    // previous factor stays in use.
    if (auto* s = scaler(); s && s->enabled()) _scaleFactor = s->ComputeScale();
    // A world space canvas takes the scale factor but keeps its own placement and size.
    if (renderMode == RenderMode::WorldSpace) return;
    auto* rt = RectTransform::Ensure(gameObject());
    const float w = float(Screen::width()), h = float(Screen::height());
    const float s = _scaleFactor;
    // With a 1920x1080 screen and scale 2 the rect becomes 960x540 units. The local scale of 2
    // then brings it back to the full screen, centred at (960, 540).
    if (rt->_anchorMin != Vector2::zero() || rt->_anchorMax != Vector2::zero() || rt->_pivot != Vector2(0.5f, 0.5f) ||
        rt->_sizeDelta != Vector2(w / s, h / s))
        rt->Reshape({0, 0}, {0, 0}, {0.5f, 0.5f}, {w / s, h / s});
    Transform* t = transform();
    if (t->localPosition() != Vector3(w * 0.5f, h * 0.5f, 0)) t->SetLocalPosition({w * 0.5f, h * 0.5f, 0});
    if (t->localScale() != Vector3(s, s, s)) t->SetLocalScale({s, s, s});
    if (t->localRotation() != Quaternion::identity()) t->SetLocalRotation(Quaternion::identity());
}

void Canvas::ForceUpdateCanvases() { UiSystem::UpdateCanvases(); }

float CanvasScaler::ComputeScale() const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            // A zero or negative factor falls back to 1, since UpdateRootRect divides by the
            // result.
            return scaleFactor > 0 ? scaleFactor : 1;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
            // Blending logarithms makes opposite ratios cancel. Twice the reference width and half
            // its height give 1 and -1, so a match of 0.5 yields 2^0 = 1, where a plain average
            // would give 1.25.
            float lw = std::log2(float(Screen::width()) / referenceResolution.x);
            float lh = std::log2(float(Screen::height()) / referenceResolution.y);
            return std::pow(2.0f, Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
        }
        case ScaleMode::ConstantPhysicalSize:
            return Screen::dpi() / (defaultSpriteDPI > 0 ? defaultSpriteDPI : 96);
    }
    return 1;
}

void CanvasScaler::Awake() {
    // Applies the scale at once to a canvas that was already set up before this scaler woke.
    if (auto* c = GetComponent<Canvas>()) c->UpdateRootRect();
}

void RectMask2D::Awake() { RectTransform::Ensure(gameObject()); }

// ---------------------------------------------------------------- Graphic basics

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }
void Graphic::OnDestroy() {}
RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(true); }

bool UiDetail::ComponentLive(SceneComponent* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

// Walks from this object to the root, and one enabled group that is not interactable blocks the
// control.
bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (SceneObject* o = gameObject(); o; o = o->ParentObject()) {
        auto groups = o->GetComponents<CanvasGroup>();
        bool stop = false;
        for (CanvasGroup* g : groups) {
            // A disabled group neither blocks the control nor ends the walk.
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Only noted here, so the remaining groups on the same object are still checked before
            // the walk stops.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}
