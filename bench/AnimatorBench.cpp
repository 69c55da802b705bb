// 100 humanoid-like animators updating: five layers, two dozen parameters, curves, events, transitions
// and an IK pass. Reports microseconds per animator per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Builds the controller's JSON from raw-string fragments. Each fragment ends at its first closing
// parenthesis followed by a quote, so the JSON inside must not contain that pair.
std::string HumanoidJson() {
    // Bare list items without a trailing comma: the return statement supplies the brackets around
    // them.
    std::string params = R"({"name": "IsMove", "type": "Bool"}, {"name": "IsStopping", "type": "Bool"},
        {"name": "Shelter", "type": "Bool"}, {"name": "LookOut", "type": "Bool"}, {"name": "IsEquiped", "type": "Bool"},
        {"name": "ExitReloadLock", "type": "Bool"}, {"name": "ShelterType", "type": "Int"}, {"name": "EquipType", "type": "Int"},
        {"name": "RecoilType", "type": "Int"}, {"name": "MoveValue", "type": "Float"}, {"name": "ShelterTypeF", "type": "Float"},
        {"name": "ShelterDirection", "type": "Float"}, {"name": "LookOutValue", "type": "Float"},
        {"name": "LookOutValueA", "type": "Float"}, {"name": "LeftFootIK", "type": "Float"}, {"name": "RightFootIK", "type": "Float"},
        {"name": "HitType", "type": "Float"}, {"name": "WeaponHoldDirection", "type": "Float"}, {"name": "MoveEquipType", "type": "Float"},
        {"name": "Hit", "type": "Trigger"}, {"name": "Shoot", "type": "Trigger"}, {"name": "Reload", "type": "Trigger"},
        {"name": "ShelterForceExit", "type": "Trigger"})";
    // IsMove alone drives this layer both ways. Idle leaves for MoveStart when it is true,
    // MoveStart goes on to MoveLoop by exit time, and MoveLoop returns to Idle when it is false.
    // MoveLoop's two foot curves mirror each other: one is 1 where the other is 0.
    std::string base = R"({"name": "Base Layer", "ikPass": true, "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 2, "loop": true, "events": [{"time": 0.5, "function": "Breath"}]},
         "transitions": [{"to": "MoveMachine", "conditions": [{"parameter": "IsMove", "mode": "If"}], "duration": 0.2}]},
        {"name": "MoveMachine.MoveStart", "clip": {"length": 0.4},
         "transitions": [{"to": "MoveMachine.MoveLoop", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]},
        {"name": "MoveMachine.MoveLoop", "clip": {"length": 0.8, "loop": true, "rootVelocity": [0, 0, 3],
           "events": [{"time": 0.25, "function": "Step"}, {"time": 0.75, "function": "Step"}],
           "curves": [{"parameter": "LeftFootIK", "keys": [[0, 1, 0, 0], [0.5, 0, 0, 0], [1, 1, 0, 0]]},
                      {"parameter": "RightFootIK", "keys": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]]}]},
         "transitions": [{"to": "Idle", "conditions": [{"parameter": "IsMove", "mode": "IfNot"}], "duration": 0.25}]},
        {"name": "Look.In", "clip": {"length": 0.4, "curves": [{"parameter": "LookOutValueA", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}},
        {"name": "Look.Idle", "clip": {"length": 1, "loop": true}},
        {"name": "Look.Out", "clip": {"length": 0.3}}]})";
    // Entered from any state by the Hit trigger, and left for Empty by exit time, so a hit needs
    // no reset from the caller.
    std::string hit = R"({"name": "HitLayer", "weight": 0.825, "states": [{"name": "Empty"},
        {"name": "Hit", "clip": {"length": 0.5}, "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}],
        "anyState": [{"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}], "duration": 0.05}]})";
    std::string recoil = R"({"name": "Recoil", "weight": 0, "states": [{"name": "Empty"},
        {"name": "Recoil", "clip": {"length": 0.15}, "transitions": [{"to": "Empty", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]}],
        "anyState": [{"to": "Recoil", "conditions": [{"parameter": "Shoot", "mode": "If"}], "duration": 0.02}]})";
    // The two weapon layers differ only in name. No transition here has a parameter condition, so
    // a weapon state is entered by a cross-fade from code and then runs on by exit time, as Reload
    // does to Idle.
    auto weapon = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "states": [{"name": "None"},
            {"name": "Idle", "clip": {"length": 1, "loop": true}},
            {"name": "Aim", "clip": {"length": 1, "loop": true}},
            {"name": "Shoot", "clip": {"length": 0.2}, "transitions": [{"to": "Aim", "hasExitTime": true, "exitTime": 1, "duration": 0.05}]},
            {"name": "Reload", "clip": {"length": 2, "events": [{"time": 0.1, "function": "Reload_Start"}, {"time": 0.9, "function": "Reload_End"}]},
             "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}]})";
    };
    // The order sets the layer indices: base 0, hit 1, recoil 2, Rifle 3, Pistol 4. The
    // cross-fades in the benchmark pass 3, so a layer inserted before Rifle would misdirect them.
    return R"({"parameters": [)" + params + R"(], "layers": [)" + base + "," + hit + "," + recoil + "," + weapon("Rifle") +
           "," + weapon("Pistol") + "]}";
}

// Sits on the same object as each animator and does next to nothing in its callbacks, so the
// measured time is almost wholly the animators' own.
struct Listener : AnimatorEventsListener {
    int heard = 0;
    void OnAnimationEvent(const AnimationEvent&) override { ++heard; }
    void OnAnimatorIK(int) override {}
};

void BM_HumanoidAnimators(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine::Init({});
    // Parsed once, outside the timed loop, and given to all the animators.
    auto controller = AnimatorController::FromJsonText(HumanoidJson(), "Humanoid");
    const int count = 100;
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto* o = SceneObject::Create("Soldier");
        auto* a = o->AddComponent<Animator>();
        a->SetController(controller);
        o->AddComponent<Listener>();
        // Needs the controller set first, as the state is found by name. Layer 3 matters too: the
        // base layer also has an Idle.
        a->CrossFadeInFixedTime("Idle", 0.25f, 3);
        animators.push_back(a);
    }
    const int moveHash = Animator::StringToHash("IsMove");
    const int valueHash = Animator::StringToHash("MoveValue");
    int frame = 0;
    double seconds = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < count; ++i) {
            Animator* a = animators[i];
            // Animator i runs 7 * i frames ahead and flips every 90 frames, so walkers and idlers
            // mix. At frame 1, animator 0 gives 1 / 90 = 0 and moves, while animator 13 gives 92 /
            // 90 = 1 and stands.
            a->SetBool(moveHash, ((frame + i * 7) / 90) % 2 == 0);
            a->SetFloat(valueHash, 0.5f);
            // Adding i staggers the triggers: 3 or 4 of the 100 animators shoot in any frame,
            // rather than all of them in every thirtieth.
            if ((frame + i) % 30 == 0) a->SetTrigger("Shoot");
            if ((frame + i) % 200 == 0) a->SetTrigger("Hit");
            // 300 frames are 5 s at this step, longer than the 2 s reload clip, so a reload can
            // end before the next begins.
            if ((frame + i) % 300 == 0) a->CrossFadeInFixedTime("Reload", 0.2f, 3);
        }
        // Only the animator update is clocked here. The benchmark's own Time column also includes
        // the parameter setting above.
        auto t0 = std::chrono::steady_clock::now();
        AnimatorSystem::Get().OnAnimate(1.0f / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Total seconds spread over frames and animators: 0.06 s over 600 iterations gives 60000 /
    // (600 * 100) = 1 microsecond.
    state.counters["us_per_animator"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * count);
    Engine::Shutdown();
}
BENCHMARK(BM_HumanoidAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
