/*
 * Links the shelter and its way point both ways on waking, and passes a character's entry and exit
 * on as events.
 */
#include "characters/Shelter.h"

#include "characters/WayPoint.h"

void Shelter::Awake() {
    _ownerPoint = gameObject()->GetComponentInParent<WayPoint>(true);
    if (_ownerPoint) _ownerPoint->ChildShelter = this;
}

void Shelter::OnEnter(SceneObject* character) { EnterEvent.Invoke(character); }

void Shelter::OnExit(SceneObject* character) { ExitEvent.Invoke(character); }
