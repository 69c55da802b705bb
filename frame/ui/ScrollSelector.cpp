/*
 * Runs the carousel from one number, the x of ContentRoot. Selecting an item only sets a scroll
 * target; Update then damps the content towards it and derives item scale, height, ShowedValue,
 * the name label and Value from where things are. Dragging moves the content directly and suspends
 * the damping until release. Items pass taps to the selector, which calls back to change their
 * selected state, so both sides agree.
 */
#include "frame/ui/ScrollSelector.h"

#include <cmath>

#include "frame/ui/ScrollSelectorContentLayout.h"
#include "platform/core/Time.h"

// ---------------------------------------------------------------- item

RectTransform* ScrollSelectorItem::Rect() {
    if (!_rect) _rect = RectTransform::Ensure(gameObject());
    return _rect.Get();
}
void ScrollSelectorItem::BindOwner(ScrollSelector* selector) {
    _owner = selector;
    OnBinded();
}
void ScrollSelectorItem::Select() {
    if (!Active) return;
    // A tap on the item already selected counts as a click. The owner is still told, but
    // OnClickItem ignores the current item.
    if (_isSelected) {
        ClickEvent.Invoke();
        OnClicked();
    }
    if (ScrollSelector* o = _owner.Get()) o->OnClickItem(this);
}
void ScrollSelectorItem::SelectFromOwner() {
    // The flag changes before the event, so listeners already see the new state.
    _isSelected = true;
    SelectEvent.Invoke(this);
    OnSelected();
}
void ScrollSelectorItem::DeselectFromOwner() {
    _isSelected = false;
    DeselectEvent.Invoke(this);
    OnDeselected();
}

// ---------------------------------------------------------------- layout

void ScrollSelectorContentLayout::CalculateSpacing() {
    auto* content = RectTransform::Ensure(gameObject());
    // Both anchors sit at the horizontal centre, so the content's x is an offset from the middle
    // of its parent.
    content->SetAnchors({0.5f, 0}, {0.5f, 1});
    if (UseCustomSpacing) {
        _spacing = CustomSpacing;
    } else {
        RectTransform* up = content->parentRect();
        RectTransform* viewport = up ? up->parentRect() : nullptr;
        // The default spacing is half the width of the rect two levels up: a width of 800 puts
        // items at 0, 400 and 800. Without that rect the spacing is 0.
        _spacing = viewport ? viewport->rect().width * 0.5f : 0;
    }
    int i = 0;
    for (Transform* c : transform()->children()) {
        if (auto* item = c->gameObject()->GetComponent<ScrollSelectorItem>()) {
            RectTransform* r = item->Rect();
            // Uses this item's own width, so the row is evenly spaced only when widths match.
            // Spacing 400 and width 100 put index 2 at 1000.
            float step = AddItemsWidth ? _spacing + r->rect().width : _spacing;
            r->SetAnchoredPosition({float(i) * step, r->anchoredPosition().y});
        }
        // Children that are not items still take up a slot.
        ++i;
    }
}

// ---------------------------------------------------------------- selector

void ScrollSelector::Awake() {
    _rectTransform = RectTransform::Ensure(gameObject());
    if (CollectItemsOnStart && ContentRoot)
        for (auto* item : ContentRoot->gameObject()->GetComponentsInChildren<ScrollSelectorItem>()) AddItem(item);
    if (ContentRoot)
        if (auto* l = ContentRoot->gameObject()->GetComponent<ScrollSelectorContentLayout>()) l->CalculateSpacing();
    _rootCanvas = gameObject()->GetComponentInParent<Canvas>(true);
}

void ScrollSelector::AddItem(ScrollSelectorItem* item) {
    if (!item) return;
    for (auto& i : Items)
        if (i.Get() == item) return;  // creators may add what was already collected
    Items.emplace_back(item);
    item->BindOwner(this);
    if (ContentRoot)
        if (auto* l = ContentRoot->gameObject()->GetComponent<ScrollSelectorContentLayout>()) l->CalculateSpacing();
}

void ScrollSelector::Start() { StartRoutine(StartIE()); }

Routine ScrollSelector::StartIE() {
    co_await Wait::NextFrame();
    ScrollSelectorItem* show = SelectedItem.Get();
    // Cleared first because SelectItem returns early for the current item; a preset selection
    // would otherwise raise no events.
    SelectedItem.Reset();
    if (!show) show = GetNearestItem();
    if (show) SelectItemForce(show);
}

// Compares distances in x and y from the selector's own position. The earlier item wins a tie, and
// the result is null when no item is alive.
ScrollSelectorItem* ScrollSelector::GetNearestItem() const {
    ScrollSelectorItem* best = nullptr;
    float bestDistance = 0;
    Vector3 c = transform()->position();
    for (auto& r : Items) {
        ScrollSelectorItem* item = r.Get();
        if (!item) continue;
        Vector3 p = item->transform()->position();
        float d = Vector2::Distance({p.x, p.y}, {c.x, c.y});
        if (!best || d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

void ScrollSelector::SelectItem(ScrollSelectorItem* item) {
    if (!item || !item->Active || item == SelectedItem.Get()) return;
    // The old item is deselected before SelectedItem changes, and the new one is stored before its
    // events fire, so those listeners can read the current selection from the selector.
    if (ScrollSelectorItem* prev = SelectedItem.Get()) prev->DeselectFromOwner();
    SelectedItem = item;
    OverItem = item;
    // Moving the content by the negated item x brings that item to the centre: an item at 400
    // needs the content at -400.
    _scrollTargetPosition = {-item->Rect()->anchoredPosition().x, 0};
    item->SelectFromOwner();
    SelectItemEvent.Invoke(item);
    SelectItemIndexEvent.Invoke(item->transform()->GetSiblingIndex());
}

void ScrollSelector::SelectItemForce(ScrollSelectorItem* item) {
    SelectItem(item);
    // Jumps to the target instead of gliding. If SelectItem refused the item, this is the target
    // that was already set.
    if (ContentRoot) ContentRoot->SetAnchoredPosition(_scrollTargetPosition);
    _forceTransitionUpdate = true;
}

void ScrollSelector::OnClickItem(ScrollSelectorItem* item) {
    if (item != SelectedItem.Get()) SelectItem(item);
}

void ScrollSelector::SelectNearestItem() { SelectItem(GetNearestItem()); }

// Moves the scroll target without changing the selection, so after release the row settles on an
// item that is over the centre but not selected.
void ScrollSelector::SetOverNearestItem() {
    ScrollSelectorItem* n = GetNearestItem();
    OverItem = n;
    if (n) _scrollTargetPosition = {-n->Rect()->anchoredPosition().x, 0};
}

// Does nothing without a selection or at the first item. An inactive neighbour is refused by
// SelectItem, not skipped over; SelectNext behaves the same way.
void ScrollSelector::SelectPrevious() {
    for (size_t i = 1; i < Items.size(); ++i)
        if (Items[i].Get() == SelectedItem.Get() && SelectedItem) return SelectItem(Items[i - 1].Get());
}
void ScrollSelector::SelectNext() {
    for (size_t i = 0; i + 1 < Items.size(); ++i)
        if (Items[i].Get() == SelectedItem.Get() && SelectedItem) return SelectItem(Items[i + 1].Get());
}

// Stops Update from pulling the row back while the pointer drags it.
void ScrollSelector::OnBeginDrag(PointerEventData&) { _canCentering = false; }

void ScrollSelector::OnDrag(PointerEventData& e) {
    if (!ContentRoot) return;
    float scale = _rootCanvas ? _rootCanvas->rootCanvas()->scaleFactor() : 1.0f;
    Vector2 a = ContentRoot->anchoredPosition();
    // Pointer movement is in screen pixels and the anchored position in canvas units: 30 pixels at
    // scale 2 move the row by 15.
    ContentRoot->SetAnchoredPosition({a.x + e.delta.x / scale, a.y});
    if (AutoSelectOverItem)
        SelectNearestItem();
    else
        SetOverNearestItem();
}

void ScrollSelector::OnEndDrag(PointerEventData&) {
    if (AutoSelectOverItem)
        SelectNearestItem();
    else
        SetOverNearestItem();
    _canCentering = true;
}

void ScrollSelector::Place(ScrollSelectorItem* item, RectTransform* target, float cx, float cy) {
    Vector3 p = item->transform()->position();
    Vector3 t = target->position();
    // Gives 0 at the side target and 1 at the centre, on either side, since both differences
    // change sign together. With the target at 100, the centre at 500 and the item at 400, a is
    // 0.75, and scales 1 and 2 give 1.75. A target on the centre line would divide by zero, so it
    // gives 0.
    float a = t.x == cx ? 0.0f : Mathf::Clamp01((p.x - t.x) / (cx - t.x));
    float s = NormalScale + a * (SelectedScale - NormalScale);
    item->transform()->SetLocalScale({s, s, s});
    item->transform()->SetPosition({p.x, t.y + (cy - t.y) * a, p.z});
    item->ShowedValue = a;
}

void ScrollSelector::Update() {
    if (!ContentRoot) return;
    if (_canCentering) {
        Vector3 cur = ContentRoot->anchoredPosition3D();
        Vector3 v{_velocity.x, _velocity.y, 0};
        Vector3 next = Vector3::SmoothDamp(cur, {_scrollTargetPosition.x, _scrollTargetPosition.y, cur.z}, v,
                                           TimeForCentering, Time::deltaTime());
        // SmoothDamp needs its velocity from the previous frame, so it is carried over in the
        // field.
        _velocity = {v.x, v.y};
        ContentRoot->SetAnchoredPosition({next.x, next.y});
    }
    if (SelectedItemNameView) {
        ScrollSelectorItem* sel = SelectedItem.Get();
        if (sel) {
            if (auto* g = SelectedItemNameView->GetComponent<CanvasGroup>())
                g->alpha = ItemNameViewFadeCurve.Evaluate(sel->ShowedValue);
            // The name appears only once the selected item is more than halfway from its side
            // target to the centre.
            SelectedItemNameView->text = sel->ShowedValue > 0.5f && sel->Name ? sel->Name->text : "";
        } else {
            SelectedItemNameView->text = "";
        }
    }
    if (LeftItemTarget && RightItemTarget) {
        Vector3 c = transform()->position();
        for (auto& r : Items) {
            ScrollSelectorItem* item = r.Get();
            if (!item) continue;
            float x = item->transform()->position().x;
            if (x < c.x)
                Place(item, LeftItemTarget, c.x, c.y);
            else if (x > c.x)
                Place(item, RightItemTarget, c.x, c.y);
            else if (_forceTransitionUpdate) {
                // An item exactly on the centre line is placed only after a forced jump. With the
                // target off centre, a is 1 here and the item gets SelectedScale.
                Place(item, LeftItemTarget, c.x, c.y);
                _forceTransitionUpdate = false;
            }
        }
    }
    float value = 0;
    ScrollSelectorItem* first = Items.empty() ? nullptr : Items.front().Get();
    ScrollSelectorItem* last = Items.empty() ? nullptr : Items.back().Get();
    if (first && last) {
        float fx = first->Rect()->anchoredPosition().x;
        float lx = last->Rect()->anchoredPosition().x;
        // A last item at 0 counts as 1, which keeps a lone item at 0 from giving a zero span. With
        // items from 0 to 800 and the content at -400, raw is 0.5.
        float span = (lx != 0 ? lx : 1.0f) - fx;
        // One item, or all at one place: the row is at its start.
        float raw = span != 0 ? (-ContentRoot->anchoredPosition().x - fx) / span : 0.0f;
        // Rounding to thousandths keeps the tiny steps at the end of a glide from raising events:
        // 0.50012 becomes 0.5.
        value = float(std::nearbyint(double(raw) * 1000.0) / 1000.0);  // halves to even in the default mode
    }
    Value = value;
    // Since _preValue starts at 0, a row that begins at 0 raises no event.
    if (Value != _preValue) {
        _preValue = Value;
        ChangeValueEvent.Invoke(Value);
        ChangeValueInverseEvent.Invoke(1 - Value);
    }
}
