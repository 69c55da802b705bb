/*
 * Walks a character over the navigation mesh and keeps its motion flags and animator in step.
 * MoveToPoint starts MoveIE, which sets the path while the agent is held, waits for the walk
 * animation, then releases the agent and lowers IsDestination. From then on Update measures the
 * remaining distance, raises IsStoping near the end and closes the walk with DestinationEvent. The
 * routine and Update share these flags, so the order in which they change decides which of the two
 * is in charge.
 */
#include "characters/HumanoidMotionNav.h"

#include "actors/cameras/ShelterCameraOffsets.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/damage/IHealth.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {
// Written every frame.
const AnimatorParameter kIsMove("IsMove");
const AnimatorParameter kIsStopping("IsStopping");
const AnimatorParameter kMoveValue("MoveValue");
}  // namespace

void HumanoidMotionNav::Awake() {
    // Update turns the character toward its velocity, so the agent must not write the rotation as
    // well.
    if (Agent) Agent->updateRotation = false;
}

bool HumanoidMotionNav::CanWalk() const {
    return Agent && Agent->enabled() && gameObject()->activeInHierarchy();
}

void HumanoidMotionNav::MoveToPoint(WayPoint* wayPoint) {
    if (!wayPoint || !CanWalk()) return;
    Target = wayPoint;
    _targetIsPoint = false;
    StartRoutine(MoveIE(wayPoint->transform()->position()));
}

void HumanoidMotionNav::MoveToPoint(Vector3 position) {
    if (!CanWalk()) return;
    // Target and _targetIsPoint go together: without a way point the flag must be up, or Update
    // takes the walk as having no goal and marks it arrived.
    Target.Reset();
    _targetIsPoint = true;
    StartRoutine(MoveIE(position));
}

void HumanoidMotionNav::TeleportToPoint(WayPoint* wayPoint) {
    if (!wayPoint) return;
    Target = wayPoint;
    _targetIsPoint = false;
    _targetPosition = wayPoint->transform()->position();
    if (Agent) Agent->SetIsStopped(true);
    IsStoping = false;
    IsDestination = true;
    IsMoving = false;
    TeleportEvent.Invoke();
}

// Routines stop first, so a waiting MoveIE cannot release the agent afterwards. The animator is
// written at once because Update returns before its own write when the character is dead. Target
// is kept, which lets Resume take up the walk again.
void HumanoidMotionNav::ForceStop() {
    StopAllRoutines();
    IsStoping = false;
    IsDestination = true;
    IsMoving = false;
    if (Agent && Agent->enabled() && Agent->isOnNavMesh()) Agent->SetIsStopped(true);
    WriteAnimator();
}

void HumanoidMotionNav::Enable() {
    if (Agent) Agent->SetEnabled(true);
}

void HumanoidMotionNav::Disable() {
    if (Agent) Agent->SetEnabled(false);
}

void HumanoidMotionNav::Deactivate() {
    // ForceStop must come first: it halts only an agent that is still enabled.
    ForceStop();
    Disable();
}

void HumanoidMotionNav::Resume() {
    if (!Agent || !Agent->enabled()) {
        Log::Info("Agent disabled", gameObject());
        return;
    }
    // A position walk restarts from the stored _targetPosition, while a way point is asked for its
    // position anew, so one that has moved is followed.
    if (_targetIsPoint) MoveToPoint(_targetPosition);
    else if (Target) MoveToPoint(Target.Get());
}

float HumanoidMotionNav::GetFloorDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Routine HumanoidMotionNav::MoveIE(Vector3 destination) {
    IsStoping = false;
    _targetPosition = destination;
    // The agent stands still until the path is complete and the animation has caught up; the
    // release is at the end of the routine.
    Agent->SetIsStopped(true);
    Agent->SetDestination(_targetPosition);
    co_await Wait::Until([this] { return Agent && Agent->pathStatus() == NavPathStatus::Complete; });
    co_await Wait::Until([this] { return Agent && Agent->remainingDistance() != 0; });
    // Short shifts skip the walk animation: with the default 0.5, a step of 0.3 raises no IsMoving
    // here and does not wait for the loop state.
    if (Vector3::Distance(transform()->position(), Agent->destination()) >= MinDistanceForAnimation) {
        IsMoving = true;
        MoveEvent.Invoke();
        WriteAnimator();
        // The loop also counts as reached while it is only the next state, so the agent sets off
        // during the blend. Without an animator there is nothing to wait for.
        co_await Wait::Until([this] {
            Animator* a = Owner && Owner->Animation ? Owner->Animation->GetAnimator.Get() : nullptr;
            if (!a) return true;
            int loop = Owner->Animation->Hash_MoveLoop();
            return a->GetCurrentAnimatorStateInfo(0).fullPathHash == loop ||
                   a->GetNextAnimatorStateInfo(0).fullPathHash == loop;
        });
    } else {
        MoveEvent.Invoke();
    }
    Agent->SetIsStopped(false);
    _cameraOffsetsIsApply = false;
    IsDestination = false;
}

void HumanoidMotionNav::Update() {
    if (Owner) {
        IHealth* health = Owner->Health();
        if (health && !health->IsAlive()) return;
    }
    // Arrived (the usual case in cover), nothing below would change: the target is not read.
    if (!IsDestination) {
        if (!Target && !_targetIsPoint) {
            IsDestination = true;
        } else if (Agent) {
            float d = Agent->remainingDistance();
            // Arms the stopping phase, so IsStoping rises once per approach. With 1.5, a distance
            // of 4 arms it, 1.4 raises IsStoping and disarms it, and below 0.001 the walk ends.
            if (d > StoppingDistance) _needStopping = true;
            if (d < StoppingDistance && _needStopping) {
                IsStoping = true;
                _needStopping = false;
            }
            // The player's camera takes the target shelter's offsets a little before arrival, once per walk.
            if (ApplyCameraOffsetsByDistance && !_cameraOffsetsIsApply && d < ApplyCameraOffsetsDistance) {
                if (WayPoint* point = Target.Get())
                    if (Shelter* shelter = point->ChildShelter.Get())
                        if (auto* offsets = shelter->GetComponentInChildren<ShelterCameraOffsets>(true))
                            offsets->ApplyToPlayer();
                // Raised even if no shelter or offsets were found, so the search is not repeated
                // each frame.
                _cameraOffsetsIsApply = true;
            }
            if (d < 0.001f) {
                if (StopAgentAtDestination) Agent->SetIsStopped(true);
                IsStoping = false;
                IsDestination = true;
                // The flags are settled before DestinationEvent, so a listener that starts the
                // next walk does not have its state overwritten here.
                IsMoving = false;
                DestinationEvent.Invoke();
            }
        }
    }
    if (IsMoving && Agent) {
        // A velocity near zero gives no usable direction, so the last facing stays. At 0.02 s and
        // a RotationSpeed of 10 the turn covers 0.2 of the remaining angle.
        Vector3 v = Agent->velocity();
        if (v.magnitude() > 0.05f)
            transform()->SetRotation(Quaternion::Slerp(transform()->rotation(), Quaternion::LookRotation(v),
                                                       Time::deltaTime() * RotationSpeed));
    }
    WriteAnimator();
}

void HumanoidMotionNav::WriteAnimator() {
    Animator* a = _animator.Get(Owner.Get());
    if (!a) return;
    kIsMove.SetBool(*a, IsMoving);
    kIsStopping.SetBool(*a, IsStoping);
    // A speed of 0 would write NaN into the blend; read it as standing still.
    float speed = Agent ? Agent->speed : 0;
    // Share of full speed: moving at 1.75 with a speed of 3.5 writes 0.5.
    float value = (Agent && speed > 0) ? Agent->velocity().magnitude() / speed : 0;
    kMoveValue.SetFloat(*a, value);
}
