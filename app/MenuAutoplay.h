#pragma once
// The autoplay's part in the menu: it taps like a finger to open the store, buy a gun it can afford,
// upgrade one of its parameters, equip it, look at the equipment, claim an achievement, open the map, read
// a mission's info and start the mission, and says what a player would see on the way. Step it once before
// every frame while the menu is the scene.
#include <string>

#include "app/BaseAutoplay.h"
#include "app/TutorialAutoplay.h"
#include "platform/core/Math.h"

class Transform;

class MenuAutoplay {
public:
    void Step();
    // The mission was started (its scene is on the way).
    bool Done() const { return _stage == Stage::Done; }
    // The menu was entered anew (a reload of the menu starts over).
    void Reset();

    // The centre of a control that a tap there would reach now.
    static bool TapPoint(Transform* control, Vector2& point);

private:
    enum class Stage { Settle, OpenStore, Buy, ClosePreview, OpenUpgrade, PickParam, PayUpgrade, CloseUpgrade, Equip,
                       OpenEquipment, ClaimAchievement, VisitBase, OpenMap, OpenMission, Play, Done };
    bool Tap(Transform* control, const std::string& say);
    // The achievements tab: lists the rows and claims the first open one (MenuAutoplayAchievements.cpp).
    void ClaimAchievementStep();
    void Next(Stage s) {
        _stage = s;
        _frames = 0;
    }
    Stage _stage = Stage::Settle;
    int _frames = 0;
    bool _down = false;
    Vector2 _at;
    std::string _gun;      // name shown on the bought gun's cell
    std::string _param;    // the upgraded parameter's row
    int _location = 0;     // the next location toggle to try
    std::string _claimed;  // the claimed achievement's row text
    BaseAutoplay _base;    // the visit to the home base, between the equipment and the map
    TutorialAutoplay _tutorial;  // the guided steps, followed wherever they show
};
