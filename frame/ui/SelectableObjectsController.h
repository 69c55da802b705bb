#pragma once
// Keeps at most one selected member among its objects.
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class SelectableObject;

class SelectableObjectsController : public SceneComponent {
public:
    bool AutoFindOnAwake = false;  // take every member below at creation, inactive ones included
    bool DeselectOnDisable = false;
    std::vector<Ref<SelectableObject>> Objects;
    SceneEvent<SelectableObject*> SelectEvent;
    SceneEvent<SelectableObject*> DeselectEvent;

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool value) { _isEnabled = value; }

    void Select(SelectableObject* member);
    void Deselect(SelectableObject* member);
    // Takes a member over from any previous group.
    void RegItem(SelectableObject* member);
    void DeselectsAll();
    // Disabling also deselects everything.
    void EnableSelection(bool enable);
    // Destroys the members' objects.
    void DeleteObjects();
    int IndexOf(const SelectableObject* member) const;

    void Awake() override;
    void OnDisable() override;

private:
    bool _isEnabled = false;
};
