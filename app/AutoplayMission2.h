#pragma once
// The second mission's share of the autoplay: the sniper's post played through the scope, and the yard
// played with the throw-back button, the weapons lying by the covers and the mounted gun. Like the rest of
// the autoplay it acts only through fingers on the controls it finds on the screen, with its own fingers.
#include <string>
#include <vector>

#include "app/AutoplayFinger.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Camera;
class ForPlayerShootTarget;

class AutoplayMission2 {
public:
    // The scene names of the second mission's levels, from its content.
    static std::vector<std::string> LevelScenes();

    // A new scene: every finger is off the glass.
    void Reset();
    // Once a frame while a level plays and no end screen is up. True when it took this frame over (the
    // scope is up, or a scope is there to be raised): the rest of the autoplay keeps its fingers off.
    bool Step();

    int ScopeRaises() const { return _scopeRaises; }
    int SniperShots() const { return _sniperShots; }
    int ThrowBacks() const { return _throwBacks; }
    int Pickups() const { return _pickups; }

private:
    bool Tap(const char* root, const char* control);
    bool PlayScoped();
    void LiftDrag();
    ForPlayerShootTarget* PickTarget(Camera* camera, Vector2 crosshair);
    bool InSight(Camera* camera, ForPlayerShootTarget* target) const;
    void WatchHeavyWeapons();

    TapFinger _tap{3, 30};  // the fingers the rest of the autoplay leaves free: 3 taps, 4 drags
    bool _dragDown = false;
    Vector2 _dragStart;
    Vector2 _dragPoint;
    Ref<ForPlayerShootTarget> _target;
    int _framesSinceShot = 1000;
    int _framesOnTarget = 0;
    int _scopedFrames = 0;
    bool _mountNarrated = false;
    std::string _held;
    std::vector<std::string> _taken;  // weapons picked up in this level

    int _scopeRaises = 0;
    int _sniperShots = 0;
    int _throwBacks = 0;
    int _pickups = 0;
};
