#pragma once
// Pieces the scripted levels place: the in-level offer dialogs, cases, doors, the charge, the dog and a
// canvas of their own for scripted UI. Names a finger (or the autoplay) looks for are here too.
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Animator;
class RectTransform;
class ObjectTemplate;
class Shelter;
class Weapon;
class WayPoint;

namespace ScriptedNames {
inline constexpr const char* CaseOffer = "Level/CaseOffer";  // dialog templates
inline constexpr const char* DogOffer = "Level/DogOffer";
inline constexpr const char* Charge = "Level/Charge";
inline constexpr const char* OfferView = "OfferDialog";  // the dialog's root object
inline constexpr const char* Take = "TakeButton";        // answers 1 (taken)
inline constexpr const char* Refuse = "RefuseButton";    // answers -1
inline constexpr const char* TimingView = "TimingShot";  // the timing game's canvas
inline constexpr const char* Marker = "Marker";
inline constexpr const char* Try = "TryButton";
}  // namespace ScriptedNames

namespace ScriptedScenes {
const ObjectTemplate* CaseOfferDialog();
const ObjectTemplate* DogOfferDialog();
const ObjectTemplate* ChargeTemplate();
// A case on the ground with its lid's animator (states "Closed", "Open").
Animator* PlaceCase(const char* name, Transform* parent, Vector3 at);
// A weapon of the items database placed loose (in a case, on the floor); nullptr with an error line.
Weapon* PlaceWeapon(const std::string& itemKey, Transform* parent, Vector3 at);
// A camera point looking from `at` toward `lookAt`.
Transform* CameraPoint(const char* name, Transform* parent, Vector3 at, Vector3 lookAt);
// A way point's cover spot (its child "Shelter"; its own link is made when the scene starts); nullptr
// without one.
Shelter* ShelterOf(WayPoint* point);
// The object at `name` below `root` (a path, as Transform::Find takes it); nullptr when there is none.
SceneObject* Named(Transform* root, const std::string& name);
// A full-screen canvas above the level's HUD for a scripted scene's own controls, off at first.
RectTransform* ScriptedCanvas(const char* name);
}  // namespace ScriptedScenes
