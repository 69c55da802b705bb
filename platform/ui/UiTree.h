#pragma once
// The flattened subtree under a UI root in hierarchy order, with every component's UI role found once.
// Each use first checks it against the live hierarchy (object and component identities, child lists:
// compares only, no casts) and rebuilds it only when the tree has changed; flags such as active, enabled,
// alpha and ray blocking are always read live.
#include <cstdint>
#include <vector>

#include "platform/ui/Ui.h"

class UiTree {
public:
    enum Kind : uint8_t { Other, CanvasKind, GroupKind, MaskKind, GraphicKind };
    // What a layout rebuild reads from a component, for the digest below: engine types by their settings,
    // any other element by the sizes it answers, any other controller not known (always rebuilt).
    enum LayoutRole : uint8_t { NoRole, TextRole, ElementRole, LayoutElementRole, LineGroupRole, GridRole,
                                SizeFitterRole, AspectFitterRole, UnknownControllerRole };
    struct Comp {
        SceneComponent* c;
        uint64_t id;
        Kind kind;
        ILayoutElement* element;
        ILayoutController* controller;
        LayoutRole role;
    };
    struct Node {
        SceneObject* object;
        uint64_t id;
        RectTransform* rect;
        LayoutElement* layoutElement;
        int end;  // one past the subtree
        int compBegin, compCount;
        int childCount;
        bool hasUi;      // carries a canvas, group, mask or graphic
        bool hasLayout;  // carries a layout element or controller
        bool controls;       // carries a layout controller
        bool controlsBelow;  // it or an object below carries a controller
        bool parentControls; // its parent carries a controller
    };
    std::vector<Node> nodes;
    std::vector<Comp> comps;

    // The checked (or rebuilt) tree of a root object.
    static UiTree& For(SceneObject* root);
    static void Clear();
    // The node of a rect in the tree of the layout rebuild now running, or -1.
    static int LayoutNodeOf(const RectTransform* rect);
    static UiTree* layoutTree;
    // Trees not used for this many frames are forgotten when a new one is made; a user that keeps a tree's
    // answer across frames looks it up at least once every kKeepSlices frames.
    static constexpr int kIdleFrames = 120;
    static constexpr size_t kKeepSlices = 64;
    static_assert(kKeepSlices < size_t(kIdleFrames));

    // Tells each rect where it sits, for the layout rebuild about to run.
    void MarkForLayout() const {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (RectTransform* r = nodes[i].rect) {
                r->_layoutTree = this;
                r->_layoutNode = int(i);
            }
    }
    const Comp* CompsOf(const Node& n) const { return comps.data() + n.compBegin; }

    // A digest of everything a layout rebuild of this tree reads: which objects are active, the rects the
    // controllers size or place and those above them, the controllers' settings and what their children
    // answer. False when a controller of a kind the digest does not know is present.
    bool LayoutInputDigest(uint64_t& digest) const;
    // The digest after the last rebuild of the whole tree, and whether that rebuild changed nothing (the
    // layout had settled): until the digest moves again a rebuild would set every rect as it already is.
    uint64_t layoutDigest = 0;
    bool layoutSettled = false;
    uint64_t builds = 0;  // counts rebuilds of the lists

private:
    uint64_t _rootId = 0;
    uint64_t _treeVersion = 0;  // the root's tree version the lists were last checked against
    uint64_t _lastUse = 0;
    int _lastFrame = 0;
    void Build(SceneObject* root);
    void Add(SceneObject* o);
    bool Matches(SceneObject* root) const;
};
