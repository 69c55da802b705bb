#pragma once
// Who may use a point of the base, and the animation states of an inhabitant (the animator's "StateIndex").
#include <cstdint>

namespace BasePopulation {

enum class PopulationType : int { None = 0, Solder = 2, Scientist = 4, Animal = 8 };
inline PopulationType operator|(PopulationType a, PopulationType b) {
    return static_cast<PopulationType>(static_cast<int>(a) | static_cast<int>(b));
}
// Every flag of `type` is among `allowed`; a unit of type None accepts any point.
inline bool Accepts(PopulationType allowed, PopulationType type) {
    return (static_cast<int>(type) & ~static_cast<int>(allowed)) == 0;
}

enum class UnitStates : int { Idle = 0, Walk = 1, Talk = 2, ResearchWeapon = 3, MonitorInteractive = 4, StayBlueprint = 5, Sit = 6, Guitar = 7 };

}  // namespace BasePopulation
