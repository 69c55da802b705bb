// Scroll views: drag with rubber-banding, inertia, elastic return, normalised position.
#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

// Scrolls a content rect inside a view, with drag, inertia and limits. Bounds() measures both in
// the view's local space, and CalculateOffset turns that into the correction needed to get back
// inside. Drag events place the content from where the press began, while LateUpdate samples
// velocity during a drag and uses it for motion after release. Normalised positions express the
// same bounds as a fraction of the scrollable range.
RectTransform* ScrollRect::View() const { return viewport ? viewport : gameObject()->GetComponent<RectTransform>(); }

float ScrollRect::ScaleFactor() const {
    auto* c = gameObject()->GetComponentInParent<Canvas>(true);
    return c ? c->scaleFactor() : 1.0f;
}

void ScrollRect::Start() {
    RectTransform* v = View();
    // Adds a mask only where the view has none, so one already set up there is kept.
    if (v && !v->gameObject()->GetComponent<RectMask2D>()) v->gameObject()->AddComponent<RectMask2D>();
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* v = View();
    view = v ? v->rect() : Rect{};
    contentBounds = {};
    if (!content || !v) return;
    Vector3 c[4];
    // Corners go through world space into the view's space, so scaled or rotated content still
    // yields an upright enclosing box.
    content->GetWorldCorners(c);
    Matrix4x4 toView = v->transform()->worldToLocalMatrix();
    // Starts inside out, so the first corner replaces all four limits.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vector3 l = toView.MultiplyPoint3x4(p);
        x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
    }
    contentBounds = Rect::MinMaxRect(x0, y0, x1, y1);
}

// How far the content must move (in view units) to be back inside the limits after moving by delta.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, cb;
    Bounds(view, cb);
    Vector2 mn = cb.min() + delta, mx = cb.max() + delta;
    for (int axis = 0; axis < 2; ++axis) {
        // An axis that does not scroll keeps a zero offset.
        if (axis == 0 ? !horizontal : !vertical) continue;
        float vmin = view.min()[axis], vmax = view.max()[axis];
        float csize = mx[axis] - mn[axis], vsize = vmax - vmin;
        // With a view from 0 to 100 and content from 10 to 50, the vertical offset is 100 - 50 =
        // 50 and the horizontal one 0 - 10 = -10.
        if (csize < vsize) {
            // Smaller content sits against the top (vertical) or the left (horizontal).
            if (axis == 1)
                offset[axis] = vmax - mx[axis];
            else
                offset[axis] = vmin - mn[axis];
            continue;
        }
        // Content at least as large as the view can leave a gap on one side only, so one
        // correction per axis is enough.
        if (mn[axis] > vmin)
            offset[axis] = vmin - mn[axis];
        else if (mx[axis] < vmax)
            offset[axis] = vmax - mx[axis];
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content) return;
    Vector2 old = content->anchoredPosition();
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    // Listeners hear only of real changes, and only after the content has moved.
    if (p == old) return;
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

static float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches the view size but never reaches it. Pulling 100 past the edge of a 200 unit view
    // gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

// A press clears the velocity, so content still gliding stops under the finger.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    _pointerStart = e.pressPosition;  // the content follows the finger from where it went down
    _contentStart = content->anchoredPosition();
    _dragging = true;
    // Keeps the first velocity sample from being measured against a position left by an earlier
    // drag.
    _hasPrev = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !content) return;
    // Pointer pixels become canvas units: 60 pixels at scale 2 move the content 30. Measuring from
    // the start of the drag avoids accumulating error.
    Vector2 delta = (e.position - _pointerStart) / ScaleFactor();
    Vector2 pos = _contentStart + delta;
    // The bounds describe the content where it is now, so the target is passed as a difference
    // from that.
    Vector2 offset = CalculateOffset(pos - content->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Rect view, cb;
        Bounds(view, cb);
        // The content was just put on the limit. The offset points back inside, so subtracting its
        // damped size lets the content overshoot by that much.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    Vector2 pos = content->anchoredPosition();
    if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                float smooth = elasticity > 0 ? elasticity : 0.0001f;
                // Eases towards the limit. The speed is stored again, so the return carries on
                // smoothly from the fling.
                pos[axis] = Mathf::SmoothDamp(pos[axis], pos[axis] + offset[axis], speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (inertia) {
                // Decay depends on elapsed time, not frame count: a rate of 0.25 halves the speed
                // over half a second at any frame rate.
                _velocity[axis] *= std::pow(decelerationRate, dt);
                // Cutting off small speeds lets the motion end instead of fading forever.
                if (std::fabs(_velocity[axis]) < 1) _velocity[axis] = 0;
                pos[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            content->SetAnchoredPosition(pos);
            pos += CalculateOffset({});
        }
        SetContentPosition(pos);
    }
    if (_dragging && inertia && dt > 0) {
        Vector2 now = content->anchoredPosition();
        if (_hasPrev) {
            Vector2 v = (now - _prevPosition) / dt;
            // Blends samples to smooth out jitter: a frame of 0.02 s contributes 20 percent.
            _velocity = Vector2::Lerp(_velocity, v, dt * 10);
        }
        _prevPosition = now;
        _hasPrev = true;
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, cb;
    Bounds(view, cb);
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float cs = cb.size()[axis], vs = view.size()[axis];
        // Content that fits has no range to divide by, so the answer is just 0 or 1.
        if (cs <= vs + 0.001f) {
            out[axis] = view.min()[axis] > cb.min()[axis] ? 1.0f : 0.0f;
            continue;
        }
        // 0 means the lower edges meet and 1 the upper ones. A view starting at -100 and 200 long,
        // with content starting at -250 and 500 long, gives 150 / 300 = 0.5.
        out[axis] = (view.min()[axis] - cb.min()[axis]) / (cs - vs);
    }
    return out;
}

// Each axis is applied on its own, so a change on both notifies listeners twice.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPositionAxis(p.x, 0);
    SetNormalizedPositionAxis(p.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float v, int axis) {
    if (!content) return;
    Rect view, cb;
    Bounds(view, cb);
    float cs = cb.size()[axis], vs = view.size()[axis];
    // Inverts normalizedPosition(): with those sizes, 0.5 asks for a content minimum of -100 - 0.5
    // * 300 = -250.
    float wantedMin = view.min()[axis] - v * (cs - vs);
    float shift = wantedMin - cb.min()[axis];
    if (std::fabs(shift) < 0.001f) return;
    // Content and view share their scale here (content is laid out inside the view).
    Vector2 ap = content->anchoredPosition();
    ap[axis] += shift;
    content->SetAnchoredPosition(ap);
    // Stops leftover inertia from carrying the content away from the requested place.
    _velocity[axis] = 0;
    onValueChanged.Invoke(normalizedPosition());
}
