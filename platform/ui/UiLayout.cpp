// Layout: preferred sizes, groups, fitters and the four-pass rebuild (widths up, widths down, heights up,
// heights down), so text height follows the width it was given.
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/ui/Ui.h"
#include "platform/ui/UiTree.h"

// Computes sizes and positions of UI rectangles. ForceRebuildLayoutImmediate walks a flat UiTree
// twice per axis: CalcUp lets elements work out their sizes, then SetDown lets controllers write
// rects. Groups and fitters ask for sizes through LayoutUtility, and line groups reuse in the
// second walk the totals they stored in _total during the first, so that order must hold on each
// axis. While the static UiTree::layoutTree is set, lookups can read its nodes instead of
// searching the scene objects. LayoutInputDigest hashes what the walks depend on, so two states
// can be compared without a rebuild.
float Image::preferredWidth() const { return sprite ? sprite->width : 0; }
float Image::preferredHeight() const { return sprite ? sprite->height : 0; }
float RawImage::preferredWidth() const { return mainTexture() ? float(mainTexture()->width()) : 0; }
float RawImage::preferredHeight() const { return mainTexture() ? float(mainTexture()->height()) : 0; }

namespace {

// Looks at the component's own flag only; the tree walks and Children test separately whether the
// object is active.
bool Live(SceneComponent* c) { return c->enabled(); }

// A negative answer means the element has no opinion. Otherwise priority decides before size: 50
// at priority 1 beats 80 at priority 0, while 50 and 70 at the same priority give 70.
void Consider(ILayoutElement* e, float (ILayoutElement::*get)() const, float& value, int& best) {
    float v = (e->*get)();
    if (v < 0) return;
    int p = e->layoutPriority();
    if (p > best) {
        best = p;
        value = v;
    } else if (p == best) {
        value = std::max(value, v);
    }
}

// The highest-priority non-negative answer of the object's layout elements.
float LayoutProperty(RectTransform* rect, float (ILayoutElement::*get)() const, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int best = std::numeric_limits<int>::min();
    // During a rebuild the node already holds its components with their interfaces resolved, which
    // avoids a dynamic_cast per component. Both branches must apply the same rules, or a size
    // would differ inside and outside a rebuild.
    if (int i = UiTree::LayoutNodeOf(rect); i >= 0) {
        const UiTree& t = *UiTree::layoutTree;
        const UiTree::Node& n = t.nodes[size_t(i)];
        const UiTree::Comp* cs = t.CompsOf(n);
        for (int k = 0; k < n.compCount; ++k)
            if (cs[k].element && Live(cs[k].c)) Consider(cs[k].element, get, value, best);
        return value;
    }
    for (auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (e && Live(c.get())) Consider(e, get, value, best);
    }
    return value;
}

// Children first, as parents size from their children's answers.
void CalcUp(const UiTree& t, int i, int axis) {
    const UiTree::Node& n = t.nodes[size_t(i)];
    if (!n.object->activeSelf()) return;
    // Nodes lie in depth-first order and end is the index just past a node's subtree, so jumping
    // to end reaches the next sibling. If node 0 has children 1 (end 3) and 3 (end 4), the loop
    // visits 1 and 3, then stops at 4.
    for (int c = i + 1; c < n.end; c = t.nodes[size_t(c)].end) CalcUp(t, c, axis);
    if (!n.hasLayout) return;
    const UiTree::Comp* cs = t.CompsOf(n);
    for (int k = 0; k < n.compCount; ++k)
        if (cs[k].element && Live(cs[k].c)) {
            if (axis == 0)
                cs[k].element->CalculateLayoutInputHorizontal();
            else
                cs[k].element->CalculateLayoutInputVertical();
        }
}

// Parents come before children, since a child's controllers may read the rect its parent has just
// given it.
void SetDown(const UiTree& t, int i, int axis) {
    const UiTree::Node& n = t.nodes[size_t(i)];
    if (!n.object->activeSelf()) return;
    if (n.hasLayout) {
        const UiTree::Comp* cs = t.CompsOf(n);
        // Controllers that size their own object go in pass 0 and the others in pass 1, because a
        // group on the same object reads that object's rect when it places its children.
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < n.compCount; ++k) {
                ILayoutController* l = cs[k].controller;
                if (l && Live(cs[k].c) && l->IsSelfController() == (pass == 0)) {
                    if (axis == 0)
                        l->SetLayoutHorizontal();
                    else
                        l->SetLayoutVertical();
                }
            }
    }
    for (int c = i + 1; c < n.end; c = t.nodes[size_t(c)].end) SetDown(t, c, axis);
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}
// Never below the minimum: with a minimum of 80 and a preferred size of 50 the result is 80.
float LayoutUtility::GetPreferredSize(RectTransform* r, int axis) {
    float pref = LayoutProperty(r, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    return std::max(GetMinSize(r, axis), pref);
}
float LayoutUtility::GetFlexibleSize(RectTransform* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// Does nothing for null. An outer rebuild may be running, so the shared layoutTree is saved first
// and put back at the end.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    SceneObject* o = rect->gameObject();
    UiTree* outer = UiTree::layoutTree;  // a controller may rebuild a subtree of its own
    // Each pass checks the tree again, as a controller may change it.
    for (int step = 0; step < 4; ++step) {
        UiTree& t = UiTree::For(o);
        t.MarkForLayout();
        UiTree::layoutTree = &t;
        // Even steps calculate and odd steps set, while step / 2 is the axis: steps 0 and 1 handle
        // widths, 2 and 3 heights. Heights are thus calculated after the widths are final.
        if (step % 2 == 0)
            CalcUp(t, 0, step / 2);
        else
            SetDown(t, 0, step / 2);
    }
    // Without this an outer rebuild would go on reading the inner tree.
    UiTree::layoutTree = outer;
}

// ---------------------------------------------------------------- what a rebuild reads

namespace {
// A running hash that depends on order: the same values added in another sequence give another
// result. Different inputs can still collide, so equal digests mean equal inputs only with high
// probability.
struct Digest {
    uint64_t h = 0x84222325CBF29CE4ull;
    // The shifts with xor and the odd multipliers can each be undone, so two different inputs
    // never mix to the same value.
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    void Add(uint64_t v) { h = Mix(h ^ Mix(v + 0x9E3779B97F4A7C15ull)); }
    // Hashes the exact bits, without rounding. 0.0 and -0.0 therefore count as different, which at
    // worst reports a change that has no effect.
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const RectOffset& p) {
        // The casts to uint32_t keep a negative offset from spreading its sign into the upper
        // half, where the other offset sits.
        Add(uint64_t(uint32_t(p.left)) << 32 | uint32_t(p.right));
        Add(uint64_t(uint32_t(p.top)) << 32 | uint32_t(p.bottom));
    }
    // std::hash is only guaranteed to repeat within one run of the program, so a digest must not
    // be stored and compared in a later run.
    void Add(const std::string& s) { Add(uint64_t(std::hash<std::string_view>{}(s))); }
    // Takes the priority along with the six sizes, since Consider picks the answer by it.
    void Sizes(const ILayoutElement* e) {
        Add(e->minWidth());
        Add(e->preferredWidth());
        Add(e->flexibleWidth());
        Add(e->minHeight());
        Add(e->preferredHeight());
        Add(e->flexibleHeight());
        Add(uint64_t(uint32_t(e->layoutPriority())));
    }
};

void AddGroup(Digest& d, const LayoutGroup* g) {
    d.Add(g->padding);
    d.Add(uint64_t(g->childAlignment));
}
}  // namespace

// Returns false when the inputs can't be known, and then leaves digest untouched. A field that
// starts to influence a layout pass has to be added here too, or a change to it would go
// unnoticed.
bool UiTree::LayoutInputDigest(uint64_t& digest) const {
    Digest d;
    // No controller anywhere (a label over a soldier's head): a rebuild places nothing, whatever it reads.
    if (nodes.empty() || !nodes[0].controlsBelow) {
        digest = d.h;
        return true;
    }
    d.Add(Font::DefaultPath());
    for (const Node& n : nodes) {
        // Nothing below carries a controller and none places this object: the passes read nothing here.
        if (!n.controlsBelow && !n.parentControls) continue;
        // Inactive objects are skipped by both walks and by Children, so switching one on or off
        // alters the layout.
        d.Add(uint64_t(n.object->activeSelf()));
        const bool placed = n.controls || n.parentControls;
        if (RectTransform* r = n.rect) {
            d.Add(r->anchorMin());
            d.Add(r->anchorMax());
            d.Add(r->pivot());
            d.Add(r->sizeDelta());
            // Position counts only on objects that have a controller or whose parent has one.
            // Moving another object leaves the digest as it was.
            if (placed) d.Add(r->anchoredPosition());
        }
        if (!n.hasLayout) continue;
        const Comp* cs = CompsOf(n);
        for (int k = 0; k < n.compCount; ++k) {
            const Comp& c = cs[k];
            // A plain element matters only where a controller sits on its object or its parent; a
            // controller counts in any case.
            if (!c.controller && !(c.element && placed)) continue;
            d.Add(uint64_t(c.c->enabled()));
            // The role must match the real class of the component, as the static_casts below check
            // nothing.
            switch (c.role) {
                case TextRole: {
                    const auto* t = static_cast<const Text*>(c.c);
                    // Text is hashed through its fields and not through Sizes, so the digest never
                    // asks it for its measured size.
                    d.Add(t->text);
                    d.Add(uint64_t(uint32_t(t->fontSize)));
                    d.Add(t->lineSpacing);
                    d.Add(uint64_t(t->horizontalOverflow) << 8 | uint64_t(t->verticalOverflow));
                    break;
                }
                case LayoutElementRole:
                    d.Add(uint64_t(static_cast<const LayoutElement*>(c.c)->ignoreLayout));
                    d.Sizes(c.element);
                    break;
                case ElementRole:
                    d.Sizes(c.element);
                    break;
                case LineGroupRole: {
                    const auto* g = static_cast<const HorizontalOrVerticalLayoutGroup*>(c.c);
                    AddGroup(d, g);
                    d.Add(g->spacing);
                    // One bit per flag: childControlWidth together with childForceExpandHeight
                    // gives 1 + 8 = 9.
                    d.Add(uint64_t(g->childControlWidth) | uint64_t(g->childControlHeight) << 1 |
                          uint64_t(g->childForceExpandWidth) << 2 | uint64_t(g->childForceExpandHeight) << 3);
                    break;
                }
                case GridRole: {
                    const auto* g = static_cast<const GridLayoutGroup*>(c.c);
                    AddGroup(d, g);
                    d.Add(g->cellSize);
                    d.Add(g->spacing);
                    d.Add(uint64_t(g->constraint) << 32 | uint32_t(g->constraintCount));
                    break;
                }
                case SizeFitterRole: {
                    const auto* f = static_cast<const ContentSizeFitter*>(c.c);
                    d.Add(uint64_t(f->horizontalFit) << 8 | uint64_t(f->verticalFit));
                    break;
                }
                case AspectFitterRole: {
                    const auto* f = static_cast<const AspectRatioFitter*>(c.c);
                    d.Add(uint64_t(f->aspectMode));
                    d.Add(f->aspectRatio);
                    break;
                }
                case UnknownControllerRole:
                    // There is no way to tell what such a controller reads, so no digest can stand
                    // for it.
                    return false;
                case NoRole:
                    break;
            }
        }
    }
    digest = d.h;
    return true;
}

// ---------------------------------------------------------------- groups

void LayoutGroup::Awake() { RectTransform::Ensure(gameObject()); }
RectTransform* LayoutGroup::Rect() const { return gameObject()->GetComponent<RectTransform>(); }

// Filled into a list the group keeps, so a rebuild of the layout allocates nothing once it has grown.
const std::vector<RectTransform*>& LayoutGroup::Children() const {
    std::vector<RectTransform*>& out = _children;
    out.clear();
    if (int i = UiTree::LayoutNodeOf(Rect()); i >= 0) {
        const UiTree& t = *UiTree::layoutTree;
        const UiTree::Node& n = t.nodes[size_t(i)];
        for (int c = i + 1; c < n.end; c = t.nodes[size_t(c)].end) {
            const UiTree::Node& k = t.nodes[size_t(c)];
            if (!k.object->activeSelf() || !k.rect) continue;
            if (k.layoutElement && k.layoutElement->enabled() && k.layoutElement->ignoreLayout) continue;
            out.push_back(k.rect);
        }
        return out;
    }
    // Same filter as above, for calls outside a rebuild or for an object the current tree does not
    // hold.
    for (Transform* c : transform()->children()) {
        SceneObject* o = c->gameObject();
        if (!o->activeSelf()) continue;
        auto* r = o->GetComponent<RectTransform>();
        if (!r) continue;
        auto* le = o->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(r);
    }
    return out;
}

// Reads the anchor as a 3 by 3 grid numbered row by row. Value 5 is column 2 and row 1, which
// gives 1.0 across (right) and 0.5 down (middle).
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Takes required without padding. In a size of 200 with padding 10 on both sides, a centred 100
// leaves a surplus of 80 and starts at 10 + 40 = 50. Content that is too large makes the surplus
// negative, so when centred it sticks out equally past both padded edges.
float LayoutGroup::StartOffset(int axis, float required) const {
    float size = Rect()->rect().size()[axis];
    float padStart = axis == 0 ? float(padding.left) : float(padding.top);
    float padSum = axis == 0 ? float(padding.horizontal()) : float(padding.vertical());
    float surplus = size - required - padSum;
    return padStart + surplus * AlignmentOnAxis(axis);
}

// Children are placed from the top-left corner of the group's rect.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    // Both anchors go to one edge, so that sizeDelta is the size itself and no longer follows the
    // parent. The top is 1 because y points up.
    aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child->SetAnchors(aMin, aMax);
    Vector2 sd = child->sizeDelta();
    sd[axis] = size;
    child->SetSizeDelta(sd);
    SetChildAlongAxisKeepSize(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos) const {
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    if (aMin[axis] != (axis == 0 ? 0.0f : 1.0f) || aMax[axis] != aMin[axis]) {
        aMin[axis] = aMax[axis] = axis == 0 ? 0.0f : 1.0f;
        child->SetAnchors(aMin, aMax);
    }
    float size = child->rect().size()[axis];
    Vector2 ap = child->anchoredPosition();
    // Turns the distance from the left or top edge into a pivot position. For pos 10, size 40 and
    // a centred pivot, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + size * child->pivot().x : -pos - size * (1 - child->pivot().y);
    child->SetAnchoredPosition(ap);
}

namespace {
// A child's min, preferred and flexible size along an axis, as a layout group sees it.
void ChildSizes(RectTransform* c, int axis, bool control, bool expand, float& mn, float& pr, float& fl) {
    if (control) {
        mn = LayoutUtility::GetMinSize(c, axis);
        pr = LayoutUtility::GetPreferredSize(c, axis);
        fl = LayoutUtility::GetFlexibleSize(c, axis);
    } else {
        mn = pr = c->rect().size()[axis];
        fl = 0;
    }
    if (expand) fl = std::max(fl, 1.0f);
}
}  // namespace

// Stores minimum, preferred and flexible totals for the axis in _total, where SetAlongAxis reads
// them. Along the stacking direction sizes add up, across it the largest child counts. Children of
// 50 and 70 with spacing 10 and a padding sum of 20 give 150 along and 90 across.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? float(padding.horizontal()) : float(padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPref = combinedPadding, totalFlex = 0;
    bool alongOther = isVertical != (axis == 1);
    const auto& kids = Children();
    for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        if (alongOther) {
            totalMin = std::max(mn + combinedPadding, totalMin);
            totalPref = std::max(pr + combinedPadding, totalPref);
            totalFlex = std::max(fl, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pr + spacing;
            totalFlex += fl;
        }
    }
    // The loop added one spacing per child, but gaps lie only between children. Without children
    // there is none to take back.
    if (!alongOther && !kids.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    _total[axis][0] = totalMin;
    _total[axis][1] = std::max(totalMin, totalPref);
    _total[axis][2] = totalFlex;
}

// Needs the totals that CalcAlongAxis stored for the same axis, and the group's own final size on
// it.
void HorizontalOrVerticalLayoutGroup::SetAlongAxis(int axis, bool isVertical) {
    float size = Rect()->rect().size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = AlignmentOnAxis(axis);
    bool alongOther = isVertical != (axis == 1);
    const auto& kids = Children();
    float innerSize = size - (axis == 0 ? float(padding.horizontal()) : float(padding.vertical()));
    if (alongOther) {
        for (RectTransform* c : kids) {
            float mn = LayoutUtility::GetMinSize(c, axis), pr = LayoutUtility::GetPreferredSize(c, axis);
            float fl = LayoutUtility::GetFlexibleSize(c, axis);
            if (expand) fl = std::max(fl, 1.0f);
            if (control) {
                // A flexible child may fill the inner size, while others stop at their preferred
                // size: with 180 inside and 100 preferred, the child gets 180 or 100.
                float req = Mathf::Clamp(innerSize, mn, fl > 0 ? size : pr);
                SetChildAlongAxis(c, axis, StartOffset(axis, req), req);
            } else {
                float cs = c->rect().size()[axis];
                // Asking StartOffset for the full inner size leaves no surplus, so it returns just
                // the leading padding; the child is then aligned within the inner space.
                float offset = fl > 0 ? StartOffset(axis, innerSize) + (innerSize - cs) * align : StartOffset(axis, cs);
                SetChildAlongAxisKeepSize(c, axis, offset);
            }
        }
        return;
    }
    float pos = axis == 0 ? float(padding.left) : float(padding.top);
    float itemFlexMultiplier = 0;
    // Room beyond the preferred total either shifts the children as one block by the alignment, if
    // none is flexible, or is shared by flexible weight. A size of 200 against 150 preferred with
    // a flexible total of 2 adds 25 per unit. StartOffset adds the padding itself, so it is taken
    // off the total first.
    float surplus = size - _total[axis][1];
    if (surplus > 0) {
        if (_total[axis][2] == 0)
            pos = StartOffset(axis, _total[axis][1] - (axis == 0 ? float(padding.horizontal()) : float(padding.vertical())));
        else
            itemFlexMultiplier = surplus / _total[axis][2];
    }
    // Between the minimum and preferred totals the children grow in step. With totals of 100 and
    // 200 in a size of 150 the factor is 0.5, so a child of 20 to 60 gets 40. The test on equal
    // totals avoids dividing by zero.
    float minMaxLerp = 0;
    if (_total[axis][0] != _total[axis][1])
        minMaxLerp = Mathf::Clamp01((size - _total[axis][0]) / (_total[axis][1] - _total[axis][0]));
    for (RectTransform* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, control, expand, mn, pr, fl);
        float childSize = Mathf::LerpUnclamped(mn, pr, minMaxLerp) + fl * itemFlexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float cs = c->rect().size()[axis];
            SetChildAlongAxisKeepSize(c, axis, pos + (childSize - cs) * align);
        }
        // Advances by the slot and not by the child's real size, so a child that keeps its size
        // does not pull the next one closer.
        pos += childSize + spacing;
    }
}

// The final width is not known yet, so a flexible grid aims at a square: ten children ask for
// ceil(sqrt(10)) = 4 columns, with one column as the minimum. Fixed rows derive the columns
// instead: ten children in 4 rows need 3.
void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int n = int(Children().size());
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount)
        cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        cols = std::max(1, int(std::ceil(float(n) / float(std::max(1, constraintCount)))));
    else
        cols = std::max(1, int(std::ceil(std::sqrt(float(n)))));
    // The last column has no gap after it. Three columns of 100 with spacing 10 and a padding sum
    // of 20 give 20 + 330 - 10 = 340.
    float w = float(padding.horizontal()) + (cellSize.x + spacing.x) * float(cols) - spacing.x;
    float minCols = constraint == Constraint::Flexible ? 1 : float(cols);
    _total[0][0] = float(padding.horizontal()) + (cellSize.x + spacing.x) * minCols - spacing.x;
    _total[0][1] = w;
    _total[0][2] = 0;
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = int(Children().size());
    int rows;
    if (constraint == Constraint::FixedColumnCount) {
        rows = int(std::ceil(float(n) / float(std::max(1, constraintCount))));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
    } else {
        float width = Rect()->rect().width;
        // Uses the real width, so the width passes must have run. Adding one spacing makes up for
        // the missing last gap, and 0.001 keeps rounding from losing a column that just fits: a
        // width of 340 with padding 20 and a step of 110 gives 3.
        int cols = std::max(1, int(std::floor((width - float(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = int(std::ceil(float(n) / float(cols)));
    }
    float h = float(padding.vertical()) + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    _total[1][0] = _total[1][1] = h;
    _total[1][2] = 0;
}

// Writes one axis per call, but the column count of a flexible grid comes from the width in both
// calls, so the vertical call needs the final width.
void GridLayoutGroup::SetCells(int axis) {
    const auto& kids = Children();
    Vector2 size = Rect()->rect().size();
    int cols;
    if (constraint == Constraint::FixedColumnCount)
        cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        cols = std::max(1, int(std::ceil(float(kids.size()) / float(std::max(1, constraintCount)))));
    else
        cols = std::max(1, int(std::floor((size.x - float(padding.horizontal()) + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    int n = int(kids.size());
    // Aligns by the columns in use: two children in a five-column grid are centred as a block of
    // two.
    int usedCols = std::min(cols, std::max(1, n));
    int rows = int(std::ceil(float(n) / float(cols)));
    Vector2 required{(cellSize.x + spacing.x) * float(usedCols) - spacing.x, (cellSize.y + spacing.y) * float(rows) - spacing.y};
    float start = StartOffset(axis, required[axis]);
    for (int i = 0; i < n; ++i) {
        // Fills row by row: with 3 columns, child 7 lands in column 1 of row 2.
        int col = i % cols, row = i / cols;
        float pos = axis == 0 ? start + (cellSize.x + spacing.x) * float(col) : start + (cellSize.y + spacing.y) * float(row);
        SetChildAlongAxis(kids[size_t(i)], axis, pos, cellSize[axis]);
    }
}

// ---------------------------------------------------------------- fitters

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !r) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis) : LayoutUtility::GetPreferredSize(r, axis);
    r->SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

// The ratio is width divided by height; zero or less does nothing, which also rules out a division
// by zero.
void AspectRatioFitter::Apply() {
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (!r || aspectMode == AspectMode::None || aspectRatio <= 0) return;
    switch (aspectMode) {
        case AspectMode::WidthControlsHeight:
            r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r->rect().width / aspectRatio);
            break;
        case AspectMode::HeightControlsWidth:
            r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r->rect().height * aspectRatio);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            RectTransform* p = r->parentRect();
            if (!p) break;
            Vector2 ps = p->rect().size();
            Vector2 s{ps.y * aspectRatio, ps.y};
            bool widthTooBig = s.x > ps.x;
            // Starts from the parent's full height and switches to its full width when the mode
            // asks for it. In a parent of 200 by 100 with ratio 1, fitting keeps 100 by 100 and
            // enveloping takes 200 by 200. With ratio 4, fitting takes 200 by 50 and enveloping
            // keeps 400 by 100.
            if ((aspectMode == AspectMode::FitInParent) == widthTooBig) s = {ps.x, ps.x / aspectRatio};
            r->SetAnchors({0, 0}, {1, 1});
            // With anchors stretched over the parent, sizeDelta is the difference from the
            // parent's size.
            r->SetSizeDelta(s - ps);
            // Centres the rect whatever its pivot: for widths 200 and 100, a pivot of 0.5 needs no
            // shift and a pivot of 0 needs 50.
            r->SetAnchoredPosition({(ps.x - s.x) * (0.5f - r->pivot().x), (ps.y - s.y) * (0.5f - r->pivot().y)});
            break;
        }
        default:
            break;
    }
}
