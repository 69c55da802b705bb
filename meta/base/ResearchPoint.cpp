/*
 * Runs one use of a bench as a routine driven by animation events. Use subscribes to the unit's
 * event listener, sets the animation and starts UseIE, which waits for OnEvent to raise
 * _researchEnd or for the time-out. The routine then returns the unit to idle, drops the
 * subscription and ends the use.
 */
#include "meta/base/ResearchPoint.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace BasePopulation {

void ResearchPoint::Use(PopulationUnit* unit) {
    _isUsing = true;
    StartUsingEvent.Invoke();
    _user = unit;
    _eventsListener = unit ? unit->GetComponentInChildren<AnimatorEventsListener>() : nullptr;
    Unsubscribe();
    if (AnimatorEventsListener* listener = _eventsListener.Get()) {
        // Bound to this point, so a plain `this` is safe (and small enough to need no allocation).
        _token = listener->Event.AddListener(this, [this](std::string key) { OnEvent(key); });
    }
    // Subscribed first, so events of the clip started here reach OnEvent.
    if (unit) unit->SetAnimState(UnitState);
    StartRoutine(UseIE());
}

Routine ResearchPoint::UseIE() {
    const float since = Time::time();
    auto ended = [this, since] { return _researchEnd || Time::time() - since >= EventTimeout; };
    co_await Wait::Until(ended);
    if (!_researchEnd) {
        Log::Warning("Research point: no \"End\" event in time, the use ends", gameObject());
        // Without "End" the clip may have missed its own "Down" too, so the object is put back on
        // the bench here.
        OnEvent("Down");
    }
    if (PopulationUnit* unit = _user.Get()) unit->SetAnimState(UnitStates::Idle);
    Unsubscribe();
    // Cleared before EndUsing raises its event, so a use started by a listener does not find the
    // old flag and finish at once.
    _researchEnd = false;
    EndUsing();
}

void ResearchPoint::OnDisable() {
    PopulationPoint::OnDisable();
    Unsubscribe();
    _researchEnd = false;
    if (_isUsing) EndUsing();
}

void ResearchPoint::Unsubscribe() {
    if (AnimatorEventsListener* listener = _eventsListener.Get())
        if (_token) listener->Event.RemoveListener(_token);
    _token = 0;
}

void ResearchPoint::OnEvent(const std::string& key) {
    SceneObject* object = ResearchObject.Get();
    if (key == "End") {
        _researchEnd = true;
        return;
    }
    if (!object) return;
    Transform* o = object->transform();
    if (key == "Take") {
        PopulationUnit* unit = _user.Get();
        ItemConnectPoint* hand = unit ? (UsageHand == HandType::Right ? unit->RightHandConnector.Get() : unit->LeftHandConnector.Get())
                                      : nullptr;
        if (!hand) return;
        // The grip point of the object sits in the hand.
        ItemConnectPoint* grip = object->GetComponentInChildren<ItemConnectPoint>(true);
        // The false drops the world placement: the local values set below are what count.
        o->SetParent(hand->transform(), false);
        if (grip) {
            const Quaternion r = Quaternion::Inverse(grip->transform()->localRotation());
            o->SetLocalRotation(r);
            // Undoes the grip's own offset so that it lands on the hand's origin. With an
            // unrotated grip at (0, 0.2, 0) and scale 0.5, the object goes to (0, -0.1, 0), and
            // -0.1 + 0.5 * 0.2 = 0. The sum holds for a grip directly under the object and a
            // uniform scale.
            o->SetLocalPosition(r * -(grip->transform()->localPosition() * o->localScale().x));
        } else {
            o->SetLocalRotation(Quaternion::identity());
            o->SetLocalPosition(Vector3::zero());
        }
    } else if (key == "Down") {
        if (!ResearchObjectPoint) return;
        o->SetParent(ResearchObjectPoint.Get(), false);
        o->SetLocalPosition(Vector3::zero());
        o->SetLocalRotation(Quaternion::identity());
    }
}

}  // namespace BasePopulation
