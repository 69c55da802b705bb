/*
 * An item holds its own selected flag and events but leaves the decision to its owner: Select asks
 * the selector, which answers through SelectFromOwner. Calling that directly would leave the
 * selector's SelectedItem unchanged.
 */
#pragma once
#include "platform/ui/Ui.h"

class ScrollSelector;

// One item of the snapping carousel.
class ScrollSelectorItem : public SceneComponent {
public:
    SceneEvent<Object*> SelectEvent, DeselectEvent;
    SceneEvent<> ClickEvent;
    bool Active = true;
    // Written by the selector's Place: 0 at a side target, 1 at the centre.
    float ShowedValue = 0;
    Text* Name = nullptr;

    ScrollSelector* Owner() const { return _owner.Get(); }
    bool IsSelected() const { return _isSelected; }
    float InvertedShowedValue() const { return 1 - ShowedValue; }
    RectTransform* Rect();
    void BindOwner(ScrollSelector* selector);
    void Select();
    void SelectFromOwner();
    void DeselectFromOwner();

    virtual void OnBinded() {}
    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    virtual void OnClicked() {}

private:
    Ref<ScrollSelector> _owner;
    Ref<RectTransform> _rect;
    bool _isSelected = false;
};
