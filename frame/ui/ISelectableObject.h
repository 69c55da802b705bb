#pragma once
// Something a selection group can pick: a member itself or an object standing in for one.
class ISelectableObject {
public:
    virtual ~ISelectableObject() = default;
    virtual bool IsSelected() const = 0;
    virtual void ISelect() = 0;
    virtual void IDeselect() = 0;
};
