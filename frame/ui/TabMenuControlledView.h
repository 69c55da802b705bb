#pragma once
// A view paired with a tab button: told when its tab becomes active or inactive.
#include "platform/ui/Ui.h"

class TabMenuButton;

class TabMenuControlledView : public SceneComponent {
public:
    SceneEvent<> ShowEvent, CloseEvent;
    TabMenuButton* Item() const { return _item.Get(); }

    void Init(TabMenuButton* button);
    // Clicks its button, so the menu selects its tab.
    virtual void Show();
    void OnDestroy() override;

protected:
    virtual void OnInit() {}
    virtual void OnActive() {}
    virtual void OnDeactive() {}

private:
    void Unbind();
    Ref<TabMenuButton> _item;
    ListenerToken _listener = 0;
};

// A controlled view that is a screen of the screen stack: selecting its tab shows the screen.
class TabMenuControlledUIScreen : public TabMenuControlledView {
protected:
    void OnInit() override;
    void OnActive() override;
};
