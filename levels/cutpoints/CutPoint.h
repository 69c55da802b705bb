#pragma once
// A short scripted scene tied to one cover spot: when the right character takes that cover, the scene takes
// over the player's controls, the character's combat rig and the level camera, plays its animator states,
// reacts to the character's animation events and hands everything back at its end. Whatever it took is
// also handed back when it is switched off or destroyed halfway (the scene unloading, a scene binding), so
// no exit path leaves the player without controls.
#include <functional>
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class DialogPopup;
class Humanoid;
class ObjectTemplate;
class PlayerControllsUI;
class Shelter;

class CutPoint : public SceneComponent {
public:
    enum class ActorTypes { Player = 0, Bot = 1 };
    // An animation event that has not come after this long (game time) is taken as come, with a warning.
    static constexpr float EventTimeout = 10;

    Ref<Shelter> GetShelter;
    ActorTypes ActorType = ActorTypes::Player;
    Ref<Humanoid> _user;
    Ref<PlayerControllsUI> _playerControlls;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnShelterEnter(SceneObject* entered);
    virtual void OnPlayerEnter() {}

    static const char* ActorName(ActorTypes type) { return type == ActorTypes::Bot ? "Bot" : "Player"; }
    // Something is held now (for tests and the autoplay).
    bool HoldsControls() const { return _heldControls; }
    bool HoldsRig() const { return _heldRig; }
    bool HoldsCamera() const { return _heldCamera; }
    bool IsPlaying() const { return _playing.IsRunning(); }

protected:
    // Starts the scene's routine; only one runs at a time.
    void Play(Routine routine);

    void TakeControls();
    void GiveBackControls();
    // PrepareToCutscene on the user, remembered so that it is restored with the weapon.
    void TakeRig();
    void GiveBackRig();
    // Step shaker off; the camera will be handed back to the player's camera target.
    void TakeCamera();
    void GiveBackCamera();
    void HandBack();

    // The user's animation events go to `handler` until StopListeningUser.
    void ListenUser(std::function<void(const std::string&)> handler);
    void StopListeningUser();
    // Cross-fade of the user's animator over fixed seconds on a layer (-1: wherever the state is).
    void UserCrossFade(const std::string& state, float seconds, int layer = -1);

    // Waits until *arrived, at most EventTimeout seconds; a missed event is logged and taken as come.
    Routine WaitEvent(const bool* arrived, std::string name);
    // Waits until the user's weapon swap is over, at most EventTimeout seconds.
    Routine WaitSwap();

    // Shows the offer popup of `dialog`, its answer going to `onResult`. One that cannot be shown is logged
    // (`what` names the offer) and taken as declined: null then.
    DialogPopup* ShowOffer(const ObjectTemplate* dialog, const char* what, std::function<void(int)> onResult);

private:
    ListenerToken _shelterToken = 0;
    ListenerToken _userToken = 0;
    Ref<Object> _userListenerOwner;
    bool _heldControls = false, _heldRig = false, _heldCamera = false, _motionOff = false;
    RoutineHandle _playing;

protected:
    // The user's motion is switched off by the scene (a slide); switched back on with the rig.
    void TakeMotion();
    void GiveBackMotion();
    // The user puts the held weapon away; the rig's hand-back takes it out again if nothing else was.
    void Holster();

private:
    Ref<Object> _holstered;
};
