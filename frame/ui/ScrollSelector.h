/*
 * Holds the settings, events and scroll state of the carousel. Awake collects and spaces the
 * items, and the first selection follows one frame after Start, so SelectedItem set beforehand
 * acts as the initial choice. Items created later should go through AddItem, which also binds them
 * and refreshes the spacing.
 */
#pragma once
// A horizontal carousel: drag the row, the item nearest the centre is selected, and on release the row
// glides until that item is centred.
#include <vector>

#include "frame/ui/ScrollSelectorItem.h"
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"

class ScrollSelector : public SceneComponent, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    RectTransform* ContentRoot = nullptr;
    bool CollectItemsOnStart = true;
    std::vector<Ref<ScrollSelectorItem>> Items;
    Ref<ScrollSelectorItem> SelectedItem;
    // Follows the nearest item during a drag even when AutoSelectOverItem is off and SelectedItem
    // stays put.
    Ref<ScrollSelectorItem> OverItem;
    Text* SelectedItemNameView = nullptr;
    Curve ItemNameViewFadeCurve = Curve::Linear(0, 0, 1, 1);
    bool AutoSelectOverItem = true;
    float SelectedScale = 2;
    float NormalScale = 1;
    float TimeForCentering = 0.2f;
    // Scroll position from 0 at the first item to 1 at the last; it is not clamped, so dragging
    // past an end goes outside that range.
    float Value = 0;
    // Items are scaled and raised only when both side targets are set.
    RectTransform* LeftItemTarget = nullptr;
    RectTransform* RightItemTarget = nullptr;
    SceneEvent<float> ChangeValueEvent, ChangeValueInverseEvent;
    SceneEvent<ScrollSelectorItem*> SelectItemEvent;
    SceneEvent<int> SelectItemIndexEvent;

    void AddItem(ScrollSelectorItem* item);
    void SelectItem(ScrollSelectorItem* item);
    void SelectItemForce(ScrollSelectorItem* item);
    void OnClickItem(ScrollSelectorItem* item);
    void SelectNearestItem();
    void SetOverNearestItem();
    ScrollSelectorItem* GetNearestItem() const;
    void SelectPrevious();
    void SelectNext();
    Vector2 ScrollTarget() const { return _scrollTargetPosition; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    Routine StartIE();
    void Place(ScrollSelectorItem* item, RectTransform* target, float centerX, float centerY);
    Vector2 _velocity;
    bool _canCentering = true;
    Vector2 _scrollTargetPosition;
    float _preValue = 0;
    // Set by a forced selection and cleared once an item exactly at the centre has been placed.
    bool _forceTransitionUpdate = false;
    Ref<Canvas> _rootCanvas;
    Ref<RectTransform> _rectTransform;
};
