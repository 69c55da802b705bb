#pragma once
// The first level's training stretch, before its first wave: two training targets to shoot down, the
// aid-kit lesson, then the grenade lesson. Each is a tutorial step shown once per install; seen ones are
// passed at once. The player is sent on when the last one is over.
#include <functional>

struct LevelParts;

namespace FirstMissionTraining {
inline constexpr const char* TargetsStep = "Training_Targets";
inline constexpr const char* AidStep = "Training_AidKit";
inline constexpr const char* GrenadeStep = "Training_Grenade";
inline constexpr const char* AidPointer = "AidPointer";      // the aid lesson's hint over the control
inline constexpr const char* GrenadeGuide = "GrenadeGuide";  // the button over the grenade slot

// Every step was seen: the level is laid out without the stretch.
bool Seen();
// Places the stretch at the route's stop `stop`; `done` sends the player on.
void Place(const LevelParts& parts, int stop, std::function<void()> done);
}  // namespace FirstMissionTraining
