#pragma once
// What every level adds for the eyes and ears: the camera's shakes and ambience, the impact sounds of the
// weapons' hits. Called by the level builder.
class GameCamera;
class SceneObject;

// A shaker on the level camera, the gun and step shakes beside it, and the looping ambience.
void PlaceCameraFeel(GameCamera* camera);
// Impact sounds by surface, bound to the hit channel of the guns.
void PlaceImpactSounds(SceneObject* on);
// Some of a soldier's shots whizz past the player.
void BindWhizzes(SceneObject* player, SceneObject* soldier);
