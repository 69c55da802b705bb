#include "platform/ui/UiTree.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/Time.h"

UiTree* UiTree::layoutTree = nullptr;

namespace {
std::vector<std::unique_ptr<UiTree>>& Trees() {
    static std::vector<std::unique_ptr<UiTree>> trees;
    return trees;
}
// Forgotten trees kept for their storage: a root shown again after a while (a pooled label) gets one back
// instead of allocating its lists anew.
std::vector<std::unique_ptr<UiTree>>& Spares() {
    static std::vector<std::unique_ptr<UiTree>> spares;
    return spares;
}
constexpr size_t kMaxSpares = 64;
// Enough for a battle's worth of world-space canvases (one per soldier), which are laid out every frame: a
// smaller cache would throw each tree out before its next use and rebuild it, allocating, every frame.
constexpr size_t kMaxTrees = 1024;
// The live trees by root id, sorted: every canvas finds its tree several times a frame, and a walk over all
// trees would make the battle's layout grow with the square of its soldiers. Reserved once, so a tree made
// or forgotten later allocates nothing here.
using IndexEntry = std::pair<uint64_t, UiTree*>;
std::vector<IndexEntry>& Index() {
    static std::vector<IndexEntry> index = [] {
        std::vector<IndexEntry> v;
        v.reserve(kMaxTrees + 1);
        return v;
    }();
    return index;
}
std::vector<IndexEntry>::iterator IndexAt(uint64_t rootId) {
    auto& index = Index();
    return std::lower_bound(index.begin(), index.end(), rootId,
                            [](const IndexEntry& e, uint64_t id) { return e.first < id; });
}
void Unindex(uint64_t rootId, const UiTree* t) {
    auto it = IndexAt(rootId);
    if (it != Index().end() && it->first == rootId && it->second == t) Index().erase(it);
}
void Retire(std::unique_ptr<UiTree>& t) {
    // A tree's first node is its root: its id is the root's.
    if (!t->nodes.empty()) Unindex(t->nodes[0].id, t.get());
    auto& spares = Spares();
    if (spares.size() < kMaxSpares) {
        if (spares.capacity() < kMaxSpares) spares.reserve(kMaxSpares);
        spares.push_back(std::move(t));
    }
    t.reset();
}
uint64_t g_useClock = 0;
// Exact classes only: a subclass may read more than its base does, so it counts as unknown.
UiTree::LayoutRole RoleOf(SceneComponent* c, ILayoutElement* element, ILayoutController* controller) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(Text)) return UiTree::TextRole;
    if (type == typeid(LayoutElement)) return UiTree::LayoutElementRole;
    if (type == typeid(HorizontalLayoutGroup) || type == typeid(VerticalLayoutGroup)) return UiTree::LineGroupRole;
    if (type == typeid(GridLayoutGroup)) return UiTree::GridRole;
    if (type == typeid(ContentSizeFitter)) return UiTree::SizeFitterRole;
    if (type == typeid(AspectRatioFitter)) return UiTree::AspectFitterRole;
    if (controller) return UiTree::UnknownControllerRole;
    return element ? UiTree::ElementRole : UiTree::NoRole;
}
// The frame whose idle trees were last forgotten: they are looked for once a frame, not once per new tree
// (a crowd of canvases spawned in one frame would make spawning grow with the square of the canvases).
int g_sweptFrame = -1;
}  // namespace

void UiTree::Clear() {
    Trees().clear();
    Spares().clear();
    Index().clear();
    layoutTree = nullptr;
    g_sweptFrame = -1;
}

UiTree& UiTree::For(SceneObject* root) {
    auto& trees = Trees();
    const uint64_t id = root->InstanceId();
    if (auto it = IndexAt(id); it != Index().end() && it->first == id) {
        UiTree* t = it->second;
        if (!t->nodes.empty() && t->nodes[0].object == root && t->_rootId == id) {
            // The root's tree version moves with every change of shape below it: only then is it compared.
            if (t->_treeVersion != root->treeVersion()) {
                if (!t->Matches(root)) t->Build(root);
                t->_treeVersion = root->treeVersion();
            }
            t->_lastUse = ++g_useClock;
            t->_lastFrame = Time::frameCount();
            return *t;
        }
    }
    const int now = Time::frameCount();
    if (now != g_sweptFrame) {
        g_sweptFrame = now;
        for (auto& t : trees)
            if (t.get() != layoutTree && now - t->_lastFrame > kIdleFrames) Retire(t);
        std::erase(trees, nullptr);
    }
    if (trees.size() >= kMaxTrees) {
        // Forget the least recently used tree that is not being laid out.
        auto victim = trees.end();
        for (auto it = trees.begin(); it != trees.end(); ++it)
            if (it->get() != layoutTree && (victim == trees.end() || (*it)->_lastUse < (*victim)->_lastUse)) victim = it;
        if (victim != trees.end()) {
            Retire(*victim);
            trees.erase(victim);
        }
    }
    auto& spares = Spares();
    if (spares.empty()) {
        trees.push_back(std::make_unique<UiTree>());
    } else {
        trees.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    UiTree& t = *trees.back();
    t.Build(root);
    auto at = IndexAt(id);
    if (at != Index().end() && at->first == id) at->second = &t;
    else Index().insert(at, {id, &t});
    t._lastUse = ++g_useClock;
    t._lastFrame = now;
    return t;
}

void UiTree::Build(SceneObject* root) {
    nodes.clear();
    comps.clear();
    layoutSettled = false;
    ++builds;
    _rootId = root->InstanceId();
    _treeVersion = root->treeVersion();
    Add(root);
}

void UiTree::Add(SceneObject* o) {
    int index = int(nodes.size());
    Node n{o, o->InstanceId(), nullptr, nullptr, 0, int(comps.size()), int(o->components().size()),
           int(o->transform()->children().size()), false, false, false, false, false};
    for (auto& up : o->components()) {
        SceneComponent* c = up.get();
        Kind k = Other;
        if (dynamic_cast<Canvas*>(c))
            k = CanvasKind;
        else if (dynamic_cast<CanvasGroup*>(c))
            k = GroupKind;
        else if (dynamic_cast<RectMask2D*>(c))
            k = MaskKind;
        else if (dynamic_cast<Graphic*>(c))
            k = GraphicKind;
        if (!n.rect) n.rect = dynamic_cast<RectTransform*>(c);
        if (!n.layoutElement) n.layoutElement = dynamic_cast<LayoutElement*>(c);
        auto* element = dynamic_cast<ILayoutElement*>(c);
        auto* controller = dynamic_cast<ILayoutController*>(c);
        if (k != Other) n.hasUi = true;
        if (element || controller) n.hasLayout = true;
        if (controller) n.controls = true;
        comps.push_back({c, c->InstanceId(), k, element, controller, RoleOf(c, element, controller)});
    }
    nodes.push_back(n);
    for (Transform* child : o->transform()->children()) {
        const int at = int(nodes.size());
        Add(child->gameObject());
        nodes[size_t(at)].parentControls = n.controls;
        if (nodes[size_t(at)].controlsBelow) nodes[size_t(index)].controlsBelow = true;
    }
    Node& self = nodes[size_t(index)];
    self.end = int(nodes.size());
    if (self.controls) self.controlsBelow = true;
}

// Walking in index order reaches a node only through its checked parent, so every object dereferenced
// here is live.
bool UiTree::Matches(SceneObject* root) const {
    if (nodes.empty() || nodes[0].object != root || _rootId != root->InstanceId()) return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        SceneObject* o = n.object;
        const auto& cs = o->components();
        if (int(cs.size()) != n.compCount) return false;
        for (int k = 0; k < n.compCount; ++k) {
            const Comp& c = comps[size_t(n.compBegin + k)];
            if (cs[size_t(k)].get() != c.c || c.c->InstanceId() != c.id) return false;
        }
        const auto& kids = o->transform()->children();
        if (int(kids.size()) != n.childCount) return false;
        int at = int(i) + 1;
        for (Transform* child : kids) {
            if (at >= n.end) return false;
            const Node& cn = nodes[size_t(at)];
            if (child->gameObject() != cn.object || cn.object->InstanceId() != cn.id) return false;
            at = cn.end;
        }
        if (at != n.end) return false;
    }
    return true;
}

int UiTree::LayoutNodeOf(const RectTransform* rect) {
    if (!layoutTree || !rect) return -1;
    int i = rect->_layoutNode;
    if (rect->_layoutTree != layoutTree || i < 0 || i >= int(layoutTree->nodes.size())) return -1;
    return layoutTree->nodes[size_t(i)].rect == rect ? i : -1;
}
