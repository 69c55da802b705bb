#pragma once
// The scripted player of `--autoplay`. It acts only as fingers would: it reads the UI tree to find where a
// control is on the screen and presses, drags and releases there through the input layer; to aim by hand
// it looks where shoot targets appear through the main camera's projection. It narrates what a player
// would see. Step it once before every frame.
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayFinger.h"
#include "app/AutoplayMission2.h"
#include "app/MenuAutoplay.h"
#include "platform/core/Events.h"
#include "platform/core/Math.h"

class Scene;
class EventSO;

class Autoplay {
public:
    Autoplay();
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Step();

    // Where a run ends: the whole road (every location played through, back in the menu), or the first
    // visit to the menu (once the mission it started has loaded), after the named mission is complete when
    // one is named.
    enum class Goal { Road, MenuVisit };
    void SetGoal(Goal goal, std::string afterMission = {}) {
        _goal = goal;
        _goalMission = std::move(afterMission);
    }

    bool ReachedFirstLevel() const { return _reachedFirstLevel; }
    bool ReachedMenu() const { return _reachedMenu; }
    bool GameComplete() const { return _menu.GameComplete(); }
    // The goal is reached.
    bool Finished() const;
    int MenuVisits() const { return _menu.Visits(); }
    int ConsentTaps() const { return _consentTaps; }
    int LevelsWon() const { return _levelsWon; }
    int LevelsLost() const { return _levelsLost; }
    int Kills() const { return _kills; }
    // Where the run is, in a player's words (for a run that stops before its goal).
    std::string Where() const;
    // Switches the fire control off (a player who only watches), e.g. to let a level be lost.
    void SetFiring(bool on) { _fireAllowed = on; }

    // The screen point of the named control under the named root, when a tap there would reach it now.
    static bool FindTapPoint(const std::string& rootName, const std::string& controlName, Vector2& point);

private:
    void OnSceneLoaded(Scene* scene);
    bool GoalMissionComplete() const;
    void AnswerConsent();
    bool TapControl(const char* root, const char* control, const char* what);
    void PlayLevel();
    void AimByHand();
    void ReleaseFire();
    void WatchHealth();
    void NarrateWin();
    void Listen(const char* channel, void (Autoplay::*handler)());
    void OnKill();
    void OnHeadshot();
    void OnLevelWon();
    void OnLevelLost();

    Goal _goal = Goal::Road;
    std::string _goalMission;
    bool _goalMet = false;  // the goal's mission was complete when the menu started the next one
    TapFinger _tap{0, 30};  // a tap that did not take is tried again after 30 frames
    int _consentTaps = 0;
    bool _reachedFirstLevel = false;
    bool _reachedMenu = false;
    bool _inLevel = false;
    bool _levelStarted = false;
    bool _fireAllowed = true;
    MenuAutoplay _menu;
    AutoplayMission2 _mission2;  // the scope, the throw-back and the heavy weapons
    bool _missionFromMenu = false;
    std::vector<std::string> _firstMissionScenes;
    std::vector<std::string> _otherMissionScenes;  // other missions' levels, played the same way
    std::string _scene;
    ListenerToken _sceneToken{};

    // Fire finger: held in bursts. Aim finger: drags the crosshair when auto-aim finds nothing.
    bool _fireDown = false;
    Vector2 _firePoint;
    int _fireFrames = 0;
    int _framesSinceKill = 0;
    bool _aimDown = false;
    Vector2 _aimPoint;
    Vector2 _aimTarget;
    int _aimFrames = 0;

    float _lastHealth = -1;
    int _aidTaps = 0;
    int _kills = 0;
    int _levelKills = 0;
    int _headshots = 0;
    int _levelsWon = 0;
    int _levelsLost = 0;
    bool _winNarrated = false;
    int _endFrames = 0;

    struct Channel {
        EventSO* channel;
        ListenerToken token;
    };
    std::vector<Channel> _channels;
};
