#pragma once
// One tab of a tab menu: its look follows the active state, and it reports clicks with its index.
#include "platform/ui/Ui.h"

class TabMenuView;

class TabMenuButton : public SceneComponent {
public:
    Ref<Image> IconView;
    Ref<Text> NameView;
    Ref<SceneObject> Normal;  // shown while not active
    Ref<SceneObject> Active;  // shown while active
    SceneEvent<int> ClickEvent;
    SceneEvent<> ActiveEvent, DeactiveEvent;
    SceneEvent<bool> ChangeEvent;

    TabMenuView* Owner() const { return _owner.Get(); }
    int Index() const { return _index; }
    bool IsActive() const { return _isActive; }

    void Initialization(TabMenuView* owner, int index);
    void Click() { ClickEvent.Invoke(_index); }
    void Activate(bool notification) { SetState(true, notification); }
    void Deactivate(bool notification) { SetState(false, notification); }

private:
    void SetState(bool active, bool notification);
    Ref<TabMenuView> _owner;
    int _index = -1;
    bool _isActive = false;
};
