#pragma once
// The autoplay's part in the menu: it taps like a finger to open the store, buy a gun it can afford,
// upgrade one of its parameters, equip it, look at the equipment, claim an achievement, open the map, read
// a mission's info and start the mission, and says what a player would see on the way. Coming back
// between missions it answers the popups (a completed location, offers), claims what is open, collects
// the base, raises the gun's power to what the next mission recommends and starts it; once every location
// of the map is played through the game is complete. Step it once before every frame while the menu is
// the scene.
#include <string>

#include "app/AutoplayFinger.h"
#include "app/BaseAutoplay.h"
#include "app/TutorialAutoplay.h"
#include "platform/core/Math.h"

class Transform;

class MenuAutoplay {
public:
    void Step();
    // The visit is over: a mission was started (its scene is on the way), or the game is complete.
    bool Done() const { return _stage == Stage::Done; }
    // Every location of the map is played through (read on the map).
    bool GameComplete() const { return _gameComplete; }
    int Visits() const { return _visits; }
    // The menu was entered anew: a visit starts.
    void Reset();
    // The level panel as a player reads it before starting: the level, its recommended power and the gun's.
    static std::string LevelInfoLine();

private:
    enum class Stage { Settle, OpenStore, Buy, ClosePreview, OpenUpgrade, PickParam, PayUpgrade, CloseUpgrade, Equip,
                       OpenEquipment, ClaimAchievement, VisitBase, OpenMap, OpenMission, Play, Done, CheckPower,
                       PowerStore, PowerUpgrade, PowerPay, PowerClose };
    bool Tap(Transform* control, const std::string& say) { return _finger.Tap(control, say); }
    // The achievements tab: lists the rows and claims the open ones (MenuAutoplayAchievements.cpp).
    void ClaimAchievementStep();
    // Popups over the menu; true when one took this frame.
    bool AnswerPopups();
    void PowerStep();
    void Next(Stage s) {
        _stage = s;
        _frames = 0;
    }
    Stage _stage = Stage::Settle;
    int _frames = 0;
    TapFinger _finger{3};
    int _visits = 0;
    bool _gameComplete = false;
    std::string _gun;      // name shown on the bought gun's cell
    std::string _param;    // the upgraded parameter's row
    int _location = 0;     // the next location toggle to try
    std::string _claimed;  // the claimed achievement's row text
    std::string _offerTaken;  // the offer popup answered with a purchase
    Ref<Transform> _offerAnswered;  // the close button of the offer showing that was answered (bought or closed)
    bool _achievementsListed = false;  // the rows were read out since the last claim
    bool _dealLooked = false; // the deal's button under the top bar was tapped on this visit
    int _recommended = 0;  // the next mission's recommended power, read on its level info
    int _paramTry = 0;     // the next parameter row to try when raising the power
    int _paramFails = 0;   // rows in a row that could not be paid
    BaseAutoplay _base;    // the visit to the home base, between the equipment and the map
    TutorialAutoplay _tutorial;  // the guided steps, followed wherever they show
};
