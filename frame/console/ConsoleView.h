#pragma once
// The console on screen: the output, newest line at the bottom, scrolled with the up and down arrow keys,
// and a line typed from the keyboard, run with Return. Build places it, hidden, with the hidden button
// whose fourth tap shows it.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class ConsoleView : public SceneComponent {
public:
    Ref<Text> OutputText;
    Ref<Text> InputText;
    int VisibleLines = 18;

    void OnEnable() override;
    void Update() override;

    const std::string& line() const { return _line; }
    int scroll() const { return _scroll; }

    // The console object (inactive, with its commands) and the activator with its hidden button in the
    // top-left corner, under parent. Only a development build places them; otherwise this returns null.
    static SceneObject* Build(Transform* parent = nullptr);

private:
    void Refresh();
    std::string _line;
    int _scroll = 0;  // lines back from the newest
    uint64_t _shownWritten = ~uint64_t{0};
};
