#pragma once
// Marks an object as standing for another member (looked up by whoever hits this object).
#include "frame/ui/SelectableObject.h"

class SelectableObjectRetarget : public SceneComponent {
public:
    Ref<SelectableObject> Base;
};
