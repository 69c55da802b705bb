#pragma once
// The retained UI: a rect tree beside the transforms, canvases, groups, graphics (images, raw images,
// text measured with FreeType on the CPU), controls, masks, layout groups and fitters, and the event
// system that routes every pointer to the topmost ray-target graphic and bubbles handlers up the parents.
// Screen-space canvases place a rect's world position at its pivot in screen pixels (origin bottom-left).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

class Canvas;
class CanvasScaler;
class Graphic;

// ---------------------------------------------------------------- rects

class RectTransform : public SceneComponent {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // A new active object carrying a RectTransform, under parent (may be null).
    static RectTransform* Create(const std::string& name, Transform* parent = nullptr);
    // The object's rect, added when missing.
    static RectTransform* Ensure(SceneObject* object);
    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // The pivot's offset from the anchors' reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 p);
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Local rect relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;
    // World position of the pivot (screen pixels on a screen-space canvas).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    RectTransform* parentRect() const;

    void Awake() override;

private:
    friend class Canvas;
    friend class UiTree;
    mutable const void* _layoutTree = nullptr;  // where this rect sits in the layout rebuild running now
    mutable int _layoutNode = -1;
    void Reshape(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta);
    Vector2 AnchorReference(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) const;
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    // The computed rect is kept until this rect's shape, its parent or the parent's rect changes.
    uint64_t _shapeVersion = 1;
    mutable Rect _rectCache;
    mutable uint64_t _rectVersion = 0;  // 0: not computed; else changes whenever the cached value does
    mutable uint64_t _cachedShape = 0;
    mutable uint64_t _cachedParentVersion = 0;
    mutable uint64_t _cachedRectSet = 0;
    mutable const Transform* _cachedParent = nullptr;
    mutable RectTransform* _cachedParentRect = nullptr;
    // Nothing anywhere changed since the last answer: no shape, pose, parent or rect set change.
    struct Stamp {
        uint64_t shapes = 0, poses = 0, rects = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp Now();
    mutable Stamp _rectStamp;
    mutable Stamp _cornerStamp;
    mutable Vector3 _worldCorners[4];
    static inline uint64_t s_shapeStamp = 1;
    static inline uint64_t s_rectCounter = 0;
    static inline uint64_t s_rectSet = 1;  // bumped when any rect is created or freed
};

// ---------------------------------------------------------------- canvases and groups

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public SceneComponent {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // World-space canvases hit-test through this projection (set by whoever owns the camera).
    std::function<Vector2(Vector3)> worldToScreen;

    float scaleFactor() const;
    void SetScaleFactor(float f) { _scaleFactor = f > 0 ? f : 1; }
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Puts the root rect of a screen-space canvas over the screen (done each frame by the UI system).
    void UpdateRootRect();
    static void ForceUpdateCanvases();

    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // The object's scaler and rect (or null), looked for again only when its components change: the UI
    // system asks for them on every root canvas twice a frame, and a battle carries hundreds.
    CanvasScaler* scaler() const {
        RefreshLookups();
        return _scaler;
    }
    RectTransform* rect() const {
        RefreshLookups();
        return _rect;
    }
    // Whether an object above holds one of the registered canvases (sorted in holders), kept until an
    // object's parent changes anywhere or the holders do (holdersVersion moves).
    bool HasCanvasAbove(const std::vector<const SceneObject*>& holders, uint64_t holdersVersion) const;
    // The UI system's note of where it lists this canvas, so registering is one look rather than a search
    // of every canvas; the note is only believed where that place holds this canvas.
    uint32_t registrySlot = UINT32_MAX;

private:
    float _scaleFactor = 1;
    void RefreshLookups() const;
    mutable bool _lookupsKnown = false;
    mutable bool _canvasAbove = false;
    mutable uint32_t _lookupVersion = 0;
    mutable CanvasScaler* _scaler = nullptr;
    mutable RectTransform* _rect = nullptr;
    mutable uint64_t _aboveParentStamp = 0, _aboveHoldersVersion = 0;  // _aboveHoldersVersion 0: not known
};

class CanvasScaler : public SceneComponent {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;  // 0 width, 1 height, log-blended between
    float defaultSpriteDPI = 96;
    // The factor this scaler gives its canvas now.
    float ComputeScale() const;
    void Awake() override;
};

class CanvasGroup : public SceneComponent {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips drawing and hit testing of everything below to its rect.
class RectMask2D : public SceneComponent {
public:
    void Awake() override;
};

// ---------------------------------------------------------------- layout interfaces

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Fitters size their own rect and run before the groups of the same object.
    virtual bool IsSelfController() const { return false; }
};

// ---------------------------------------------------------------- graphics

class Graphic : public SceneComponent, public ILayoutElement {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Extra hit filter of a graphic kind (the rect test has passed).
    virtual bool RaycastLocal(Vector2 normalized) const { return true; }
    void Awake() override;
    void OnDestroy() override;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    bool fillCenter = true;
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
    float preferredWidth() const override;
    float preferredHeight() const override;
};

class RawImage : public Graphic {
public:
    Texture* texture = nullptr;  // any texture, render textures included; owned elsewhere
    Ref<Texture> textureRef;     // set together with texture when the owner may go away
    Rect uvRect{0, 0, 1, 1};
    void SetTexture(Texture* t) {
        texture = t;
        textureRef = t;
    }
    Texture* mainTexture() const { return textureRef.IsSet() ? textureRef.Get() : texture; }
    float preferredWidth() const override;
    float preferredHeight() const override;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Glyph metrics from FreeType, one face for every text (CJK-capable). Main thread only.
class Font {
public:
    static Font& Default();
    // Loads another font file; answers false (and keeps the fallback metrics) when it cannot.
    static bool SetDefaultPath(const std::string& path);
    static const std::string& DefaultPath();

    bool loaded() const { return _face != nullptr; }
    // Counts loads: metrics measured under another count are out of date.
    uint64_t loads() const { return _loads; }
    float Advance(char32_t codepoint, int pixelSize);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);
    bool HasGlyph(char32_t codepoint);
    // An 8-bit coverage bitmap for drawing; false for an empty glyph (space) or no font.
    bool RasterizeGlyph(char32_t codepoint, int pixelSize, std::vector<uint8_t>& pixels, int& width, int& height,
                        int& bearingX, int& bearingY);
    ~Font();

private:
    Font() = default;
    void Load(const std::string& path);
    void SizeTo(int pixelSize);
    void* _library = nullptr;
    void* _face = nullptr;
    int _size = 0;
    uint64_t _loads = 0;
    struct Cache;
    std::unique_ptr<Cache> _cache;
};

std::u32string Utf8Decode(const std::string& text);
std::string Utf8Encode(const std::u32string& text);

struct TextLine {
    size_t begin = 0, end = 0;  // code point range, the break character included
    float width = 0;
};

struct PositionedGlyph {
    char32_t codepoint;
    Vector2 position;  // pen position on the baseline, local to the rect's pivot
    float advance;
};

class Text : public Graphic {
public:
    Text();
    std::string text;
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    void SetText(const std::string& t) { text = t; }

    // Width of the widest line without wrapping; height of the text wrapped to the rect's width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Lines as wrapped to `width` (no wrapping when width <= 0 or overflow is on).
    std::vector<TextLine> Lines(float width) const;
    // Glyph pen positions inside the current rect, alignment applied.
    std::vector<PositionedGlyph> Glyphs() const;
    static bool IsCjk(char32_t c);

private:
    struct Measure {
        std::string text;
        int fontSize = 0;
        float width = 0;
        uint64_t fontLoads = 0;
        int lineCount = 0;
        float widest = 0;
        bool valid = false;
    };
    mutable Measure _unwrapped, _wrapped;
    Measure& Measured(float width) const;
};

// ---------------------------------------------------------------- event system

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    float clickTime = 0;
    int clickCount = 0;
    bool used = false;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pointerPress;     // the object that took the press (its click target)
    Ref<SceneObject> rawPointerPress;  // the graphic hit at the press
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> pointerCurrentRaycast;
    std::vector<Ref<SceneObject>> hovered;
    void Use() { used = true; }
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

struct UiRaycastHit {
    Graphic* graphic = nullptr;
    SceneObject* gameObject = nullptr;
    int depth = 0;  // position in draw order; higher is on top
};

class EventSystem {
public:
    static EventSystem& current();

    int pixelDragThreshold = 10;
    SceneObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(SceneObject* o) { _selected = o; }
    // A pointer (by id; -1 the mouse) is over a ray-target graphic on a layer in the mask.
    bool IsPointerOverGameObject(int pointerId = -1, int layerMask = ~0) const;
    bool IsPointOverUi(Vector2 screenPosition, int layerMask = ~0) const;
    // Ray-target graphics under a screen point, topmost first.
    std::vector<UiRaycastHit> RaycastAll(Vector2 screenPosition) const;
    // The handler object of a kind, found from an object up its parents.
    template <class T>
    static SceneObject* GetEventHandler(SceneObject* from);
    template <class T>
    static SceneObject* ExecuteHierarchy(SceneObject* from, const std::function<void(T*)>& call);
    template <class T>
    static bool Execute(SceneObject* target, const std::function<void(T*)>& call);
    // Dispatch of this frame's pointers (the UI system calls it in the input phase).
    void Process();
    void Reset();
    const PointerEventData* GetPointerData(int pointerId) const;

private:
    void Press(PointerEventData& e);
    void Release(PointerEventData& e);
    void MoveAndDrag(PointerEventData& e);
    void UpdateHover(PointerEventData& e, SceneObject* over);
    std::vector<std::unique_ptr<PointerEventData>> _pointers;
    Ref<SceneObject> _selected;
};

namespace UiDetail {
bool ComponentLive(SceneComponent* c);
}

template <class T>
SceneObject* EventSystem::GetEventHandler(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->ParentObject())
        for (auto& c : o->components())
            if (dynamic_cast<T*>(c.get()) && UiDetail::ComponentLive(c.get())) return o;
    return nullptr;
}

template <class T>
bool EventSystem::Execute(SceneObject* target, const std::function<void(T*)>& call) {
    if (!target) return false;
    std::vector<Ref<SceneComponent>> handlers;
    for (auto& c : target->components())
        if (dynamic_cast<T*>(c.get()) && UiDetail::ComponentLive(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (h && UiDetail::ComponentLive(h.Get())) {
            try {
                call(dynamic_cast<T*>(h.Get()));
            } catch (const std::exception& ex) {
                Log::Error(std::string("UI handler threw: ") + ex.what(), target);
            }
        }
    return !handlers.empty();
}

template <class T>
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* from, const std::function<void(T*)>& call) {
    SceneObject* target = GetEventHandler<T>(from);
    if (target) Execute<T>(target, call);
    return target;
}

// ---------------------------------------------------------------- controls

class Selectable : public SceneComponent, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    bool isPointerDown() const { return _pointerDown; }
    void OnPointerDown(PointerEventData& e) override { _pointerDown = true; }
    void OnPointerUp(PointerEventData& e) override { _pointerDown = false; }

private:
    bool _pointerDown = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // What a click does (also for code that presses the button).
    void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    SceneEvent<bool> onValueChanged;
    Graphic* graphic = nullptr;  // the check mark, shown while on
    bool isOn() const { return _isOn; }
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;

private:
    bool _isOn = true;
};

// A choice among options: the caption shows the chosen one; a tap opens the list below it (one button per
// option) and a tap on an option chooses it and closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;
    };
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    float itemHeight = 30;
    SceneEvent<int> onValueChanged;

    int value() const { return _value; }
    // Kept within the options; raises onValueChanged when it changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void ClearOptions();
    void AddOptions(const std::vector<OptionData>& more);
    void AddOptions(const std::vector<std::string>& texts);
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }

private:
    void Set(int value, bool notify);
    int _value = 0;
    Ref<SceneObject> _list;
};

class ScrollRect : public SceneComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this object's rect; gets a RectMask2D
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    SceneEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    bool isDragging() const { return _dragging; }

    void Start() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    RectTransform* View() const;
    // Content and view bounds in the view's local units.
    void Bounds(Rect& view, Rect& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalizedPositionAxis(float v, int axis);
    float ScaleFactor() const;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

// ---------------------------------------------------------------- layout

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public SceneComponent, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;
    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    void SetPreferredWidth(float v) { preferredWidthValue = v; }
    void SetPreferredHeight(float v) { preferredHeightValue = v; }
};

class LayoutGroup : public SceneComponent, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    float minWidth() const override { return _total[0][0]; }
    float preferredWidth() const override { return _total[0][1]; }
    float flexibleWidth() const override { return _total[0][2]; }
    float minHeight() const override { return _total[1][0]; }
    float preferredHeight() const override { return _total[1][1]; }
    float flexibleHeight() const override { return _total[1][2]; }
    void Awake() override;

protected:
    const std::vector<RectTransform*>& Children() const;
    RectTransform* Rect() const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetChildAlongAxisKeepSize(RectTransform* child, int axis, float pos) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    float _total[2][3] = {{0, 0, 0}, {0, 0, 0}};  // axis, (min, preferred, flexible)

private:
    mutable std::vector<RectTransform*> _children;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, Vertical()); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, Vertical()); }
    void SetLayoutHorizontal() override { SetAlongAxis(0, Vertical()); }
    void SetLayoutVertical() override { SetAlongAxis(1, Vertical()); }

protected:
    virtual bool Vertical() const = 0;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool Vertical() const override { return false; }
};
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    bool Vertical() const override { return true; }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

private:
    void SetCells(int axis);
};

class ContentSizeFitter : public SceneComponent, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool IsSelfController() const override { return true; }

private:
    void Fit(int axis);
};

class AspectRatioFitter : public SceneComponent, public ILayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;
    void SetLayoutHorizontal() override { Apply(); }
    void SetLayoutVertical() override { Apply(); }
    bool IsSelfController() const override { return true; }
    void Apply();
};

namespace LayoutUtility {
float GetMinSize(RectTransform* rect, int axis);
float GetPreferredSize(RectTransform* rect, int axis);
float GetFlexibleSize(RectTransform* rect, int axis);
}  // namespace LayoutUtility

class LayoutRebuilder {
public:
    // Runs the four layout passes over the rect's subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void MarkLayoutForRebuild(RectTransform* rect) { ForceRebuildLayoutImmediate(rect); }
};

// ---------------------------------------------------------------- drawing list

struct UiDrawItem {
    enum class Kind { Quad, RawQuad, Text } kind = Kind::Quad;
    const Graphic* graphic = nullptr;
    Vector3 corners[4];  // screen pixels (screen-space) or world units (world-space canvas)
    Rect screenRect;     // bounds of the corners
    Color color;         // group alpha applied
    bool worldSpace = false;
    int sortingOrder = 0;
    bool clipped = false;
    Rect clipRect;       // screen pixels
    // Images.
    const Sprite* sprite = nullptr;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Raw images.
    Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};
    // Text.
    const Text* text = nullptr;
    float scale = 1;  // local-to-screen scale for glyph sizes
};

// ---------------------------------------------------------------- the system

class UiSystem {
public:
    static UiSystem& Get();
    // Visible graphics of every enabled canvas, in draw order (root canvases by sorting order).
    static std::vector<UiDrawItem> CollectDrawList();
    // Canvases refreshed and layouts rebuilt (normally done in the layout phase).
    static void UpdateCanvases();
    static void Register(Canvas* canvas);
    static void Unregister(Canvas* canvas);

    struct Node {
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        bool clipped;
        Rect clip;
        Canvas* root;
        RectTransform* rect;  // the graphic's own rect
    };
    // Every drawn graphic in draw order with its inherited state.
    static void Walk(std::vector<Node>& out);
    static std::vector<Canvas*> RootCanvases();
};
