// Pointer dispatch: press, drag with a threshold, release (up, then click, then end-drag), hover.
#include <algorithm>

#include "platform/ui/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

// Turns each frame's pointer state into handler calls on scene objects, and holds the button,
// dropdown and toggle code that answers clicks. Process keeps one PointerEventData per pointer id,
// raycasts, then runs hover, press, drag and release in that order on the same data. Press stores
// the press and drag targets there, MoveAndDrag may cancel the press once a drag runs, and Release
// compares what is left with the object now under the pointer. Dropdown and Toggle store their new
// state before they raise their event, so listeners read the new value.
EventSystem& EventSystem::current() {
    static EventSystem es;
    return es;
}

// Forgets the pointers without sending exit, up or end-drag to their targets. Data handed out by
// GetPointerData dies here.
void EventSystem::Reset() {
    _pointers.clear();
    _selected.Reset();
    pixelDragThreshold = 10;
}

// The event system owns the result and frees it once Process drops the pointer, so don't keep it
// across frames. Null means the id is not tracked.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (auto& p : _pointers)
        if (p->pointerId == pointerId) return p.get();
    return nullptr;
}

void EventSystem::Process() {
    const auto& pointers = Input::pointers();
    for (const PointerState& ps : pointers) {
        PointerEventData* e = nullptr;
        for (auto& p : _pointers)
            if (p->pointerId == ps.id) e = p.get();
        if (!e) {
            // Held by unique_ptr, so the address in e stays valid when the vector grows.
            _pointers.push_back(std::make_unique<PointerEventData>());
            e = _pointers.back().get();
            e->pointerId = ps.id;
            // Starting at the current position makes the first delta zero instead of a jump from
            // the origin.
            e->position = ps.position;
        }
        e->delta = ps.position - e->position;
        e->position = ps.position;
        auto hits = RaycastAll(ps.position);
        SceneObject* over = hits.empty() ? nullptr : hits.front().gameObject;
        e->pointerCurrentRaycast = over;
        const bool isMouse = ps.id == Input::MousePointerId;
        // Touches enter on press; a mouse hovers all the time.
        if (isMouse || ps.pressed) UpdateHover(*e, over);
        if (ps.downThisFrame) {
            e->delta = {};
            Press(*e);
        }
        // Runs on the press frame too. A handler that clears useDragThreshold in
        // OnInitializePotentialDrag begins its drag at once, but gets no OnDrag yet because the
        // delta is still zero.
        if (e->pointerPress.IsSet() || e->pointerDrag.IsSet() || e->rawPointerPress.IsSet()) MoveAndDrag(*e);
        if (ps.upThisFrame) {
            Release(*e);
            // A lifted touch is over nothing, so the objects it had entered get their exit before
            // its data is dropped.
            if (!isMouse) UpdateHover(*e, nullptr);
        }
    }
    // Pointers that are gone.
    std::erase_if(_pointers, [&](const std::unique_ptr<PointerEventData>& p) {
        for (const PointerState& ps : pointers)
            if (ps.id == p->pointerId && !ps.upThisFrame) return false;
        return true;
    });
}

void EventSystem::UpdateHover(PointerEventData& e, SceneObject* over) {
    // The hit object and its ancestors all count as hovered, so moving between two children of one
    // parent does not exit the parent.
    std::vector<SceneObject*> chain;
    for (SceneObject* o = over; o; o = o->ParentObject()) chain.push_back(o);
    // Exit the objects no longer under the pointer, innermost first.
    auto old = e.hovered;
    for (auto& r : old) {
        SceneObject* o = r.Get();
        if (!o || std::find(chain.begin(), chain.end(), o) != chain.end()) continue;
        Execute<IPointerExitHandler>(o, [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
    }
    std::vector<Ref<SceneObject>> now;
    // Root first, so a parent gets its enter before its child. Going from A/B to A/C exits B,
    // leaves A alone and enters C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = *it;
        bool was = std::any_of(old.begin(), old.end(), [&](const Ref<SceneObject>& r) { return r.Get() == o; });
        now.emplace_back(o);
        if (!was) Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
    }
    e.hovered = std::move(now);
    e.pointerEnter = over;
}

// Fixes the targets of the whole gesture: later frames use the objects stored here, wherever the
// pointer has moved. The selection changes before OnPointerDown is sent, so that handler already
// sees the new one.
void EventSystem::Press(PointerEventData& e) {
    SceneObject* go = e.pointerCurrentRaycast.Get();
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.used = false;

    // The selection follows the press: the selectable under it, or none.
    SceneObject* selectable = nullptr;
    // The nearest live Selectable wins; one that is not live is passed over in favour of an
    // ancestor.
    for (SceneObject* o = go; o && !selectable; o = o->ParentObject())
        if (auto* s = o->GetComponent<Selectable>(); s && UiDetail::ComponentLive(s)) selectable = o;
    _selected = selectable;

    // The object that took the down becomes the press target, even if it can't be clicked. Release
    // clicks only when the click target is this same object, so a down handler nested in a button
    // keeps that button from being clicked.
    SceneObject* press = go ? ExecuteHierarchy<IPointerDownHandler>(go, [&](IPointerDownHandler* h) { h->OnPointerDown(e); }) : nullptr;
    if (!press) press = GetEventHandler<IPointerClickHandler>(go);
    e.pointerPress = press;
    e.rawPointerPress = go;
    e.clickTime = Time::unscaledTime();
    e.pointerDrag = GetEventHandler<IDragHandler>(go);
    if (SceneObject* d = e.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(d, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(e); });
}

// An object that is both press and drag target keeps its press during the drag, and can still be
// clicked on release.
void EventSystem::MoveAndDrag(PointerEventData& e) {
    SceneObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        float threshold = float(pixelDragThreshold);
        // Squared lengths spare the root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
        // 100, which just starts the drag.
        bool far = (e.position - e.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (!e.useDragThreshold || far) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag that began on a button belongs to the dragging ancestor: the button gets its up, no click.
    if (SceneObject* press = e.pointerPress.Get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        e.eligibleForClick = false;
        // With the press target cleared, Release sends no second up.
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    // The drag target is read again, as the begin or up handler could have cleared it. The frame
    // that begins a drag also sends OnDrag if the pointer moved.
    if (e.delta.sqrMagnitude() > 0 && e.pointerDrag.Get())
        Execute<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler* h) { h->OnDrag(e); });
}

void EventSystem::Release(PointerEventData& e) {
    SceneObject* over = e.pointerCurrentRaycast.Get();
    if (SceneObject* press = e.pointerPress.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        // Looked up from what is under the pointer now: sliding off a pressed button and letting
        // go gives it the up but no click.
        SceneObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
        if (e.eligibleForClick && clickTarget == press) {
            ++e.clickCount;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
        }
    }
    // A target that stayed below the threshold had no begin, so it gets no end.
    if (SceneObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.eligibleForClick = false;
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    e.pointerDrag.Reset();
    e.dragging = false;
}

// ---------------------------------------------------------------- controls

void Button::OnPointerClick(PointerEventData&) { Press(); }
// The checks sit here and not in OnPointerClick, so a direct call obeys them too.
void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp needs its upper bound not to be below the lower one, and here it would be -1.
    const int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    const bool changed = clamped != _value;
    _value = clamped;
    // Refreshed even for an unchanged index, as the option behind it may be a different one.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(_value);
}
void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }
// Goes back to index 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    _value = 0;
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}
void Dropdown::RefreshShownValue() {
    // Null when the index has no option, as with an empty list; the caption then goes blank and
    // its image is disabled.
    const OptionData* shown = _value >= 0 && _value < static_cast<int>(options.size()) ? &options[static_cast<size_t>(_value)] : nullptr;
    if (captionText) captionText->text = shown ? shown->text : "";
    if (captionImage) {
        captionImage->sprite = shown ? shown->image : Ref<Sprite>();
        captionImage->SetEnabled(shown && shown->image);
    }
}
void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    IsExpanded() ? Hide() : Show();
}
// Builds the items from the options as they are now. Changing the options while the list is open
// updates the caption, not the items.
void Dropdown::Show() {
    if (IsExpanded()) return;
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    RectTransform* list = RectTransform::Create("Dropdown List", own->transform());
    // Anchored along the dropdown's bottom edge with the pivot at its own top, so the list hangs
    // below at full width.
    list->SetAnchors({0, 0}, {1, 0});
    list->SetPivot({0.5f, 1});
    list->SetSizeDelta({0, itemHeight * static_cast<float>(options.size())});
    list->SetAnchoredPosition({0, 0});
    list->gameObject()->AddComponent<Image>()->color = Color(0.15f, 0.15f, 0.15f, 1);
    for (size_t i = 0; i < options.size(); ++i) {
        RectTransform* item = RectTransform::Create("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
        item->SetAnchors({0, 1}, {1, 1});
        item->SetPivot({0.5f, 1});
        item->SetSizeDelta({0, itemHeight});
        // Items stack downward from the top: with an itemHeight of 20, item 2 sits at -40.
        item->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->gameObject()->AddComponent<Image>()->color = static_cast<int>(i) == _value ? Color(0.3f, 0.3f, 0.45f, 1) : Color(0.2f, 0.2f, 0.2f, 1);
        RectTransform* label = RectTransform::Create("Label", item->transform());
        label->SetAnchors({0, 0}, {1, 1});
        label->SetSizeDelta({-10, 0});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->text = options[i].text;
        // Pointer hits then land on the item's Image and not on the label above it.
        text->raycastTarget = false;
        text->alignment = TextAnchor::MiddleLeft;
        auto* button = item->gameObject()->AddComponent<Button>();
        const int index = static_cast<int>(i);
        button->onClick.AddListener(this, [this, index] {
            // The list is closed before the value is set, so onValueChanged listeners run with
            // _list already cleared. Picking the current item just closes the list.
            Hide();
            SetValue(index);
        });
    }
    _list = list->gameObject();
}
void Dropdown::Hide() {
    if (_list) Destroy(_list.Get());
    _list.Reset();
}

// The initial state must be shown here, since SetIsOn returns early when the value does not
// change.
void Toggle::Awake() {
    if (graphic) graphic->SetEnabled(_isOn);
}
// Setting the value it already has raises nothing, so a listener that writes the same value back
// causes no loop.
void Toggle::SetIsOn(bool on, bool notify) {
    if (_isOn == on) return;
    _isOn = on;
    if (graphic) graphic->SetEnabled(on);
    if (notify) onValueChanged.Invoke(on);
}
void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}
