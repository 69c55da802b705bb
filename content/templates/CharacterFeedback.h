#pragma once
// What the characters add for the ear and the eye beyond their rig: the player's hit sounds, bullet
// whizzes and footsteps; a soldier's body-hit sounds, voice, footsteps, damage labels and health bar.
class PlayerHealth;
class SceneObject;
class SimpleBot;

namespace CharacterFeedback {
inline constexpr const char* PlayerHitChannel = "Events/PlayerHit";
// Footstep casts under both feet, lifted in turn while walking, with their sounds on `voice`.
void AddFootsteps(SceneObject* character);
void AddToPlayer(SceneObject* player, PlayerHealth* health);
// The outfit controller that dresses the player from the equipment record, with its connectors.
void AddOutfits(SceneObject* player);
void AddToSoldier(SceneObject* soldier, SimpleBot* bot);
}  // namespace CharacterFeedback
