#pragma once
// The autoplay's visit to the home base: it switches the play tab to the base, builds the research room
// for its price, collects the room's blueprints, and says what a player would see. Step it once per frame
// while the menu is shown, until Done. A later visit collects what the room has made since.
#include <string>

#include "app/AutoplayFinger.h"

class Transform;

class BaseAutoplay {
public:
    // Taps one control per call at most; true while the visit goes on.
    bool Step();
    bool Done() const { return _stage == Stage::Done; }
    void Reset();
    // Another visit on a later return to the menu: the room is collected again when it has something.
    void Revisit();

private:
    enum class Stage { OpenBase, Look, Build, Built, Collect, Collected, Done };
    void Next(Stage s) {
        _stage = s;
        _frames = 0;
    }
    Stage _stage = Stage::OpenBase;
    int _frames = 0;
    bool _roomSeen = false;  // the research room was looked at on an earlier visit
    TapFinger _finger{4};
    int _moneyBefore = 0;
    int _blueprintsBefore = 0;
};
