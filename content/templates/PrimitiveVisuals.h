#pragma once
// Characters and props are drawn as coloured primitive shapes: the game reads clearly without art.
#include "platform/core/Math.h"
#include "platform/render/Rendering.h"

namespace PrimitiveVisuals {
inline constexpr Color Player{0.2f, 0.45f, 0.9f};
inline constexpr Color Enemy{0.85f, 0.25f, 0.2f};
inline constexpr Color Ground{0.42f, 0.45f, 0.36f};
inline constexpr Color Cover{0.55f, 0.5f, 0.42f};
inline constexpr Color Skin{0.93f, 0.78f, 0.62f};
inline constexpr Color Gun{0.15f, 0.15f, 0.17f};
inline constexpr Color Patrol{0.75f, 0.35f, 0.15f};
inline constexpr Color Boss{0.45f, 0.1f, 0.35f};
inline constexpr Color Machine{0.35f, 0.38f, 0.33f};
inline constexpr Color MachineDark{0.2f, 0.22f, 0.2f};
inline constexpr Color Flame{1.0f, 0.45f, 0.05f};
inline constexpr Color FlameCore{1.0f, 0.85f, 0.2f};

// A shape under `parent` with no collider of its own.
MeshRenderer* Add(Transform* parent, PrimitiveType type, Vector3 localScale, Color color, Vector3 localPosition = {});
// A figure over a character's body parts: torso and limbs in the team's colour, the head in skin.
void AddBody(SceneObject* character, Color team);
}  // namespace PrimitiveVisuals
