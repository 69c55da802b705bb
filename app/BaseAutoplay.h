#pragma once
// The autoplay's visit to the home base: it switches the play tab to the base, builds the research room
// for its price, collects the room's blueprints, and says what a player would see. Step it once per frame
// while the menu is shown, until Done.
#include <string>

#include "platform/core/Math.h"

class Transform;

class BaseAutoplay {
public:
    // Taps one control per call at most; true while the visit goes on.
    bool Step();
    bool Done() const { return _stage == Stage::Done; }
    void Reset();

private:
    enum class Stage { OpenBase, Look, Build, Built, Collect, Collected, Done };
    bool Tap(Transform* control, const std::string& say);
    void Next(Stage s) {
        _stage = s;
        _frames = 0;
    }
    Stage _stage = Stage::OpenBase;
    int _frames = 0;
    bool _down = false;
    Vector2 _at;
    int _moneyBefore = 0;
    int _blueprintsBefore = 0;
};
