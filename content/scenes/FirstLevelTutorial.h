#pragma once
class SceneObject;

// The first level's lesson chain: two hint steps shown once per install, one after the other, on a
// canvas of their own. Returns the chain's root ("Tutorials"), which carries the handler and the level's
// TutorialLevel; the steps are its children "Tutorial_Level1_Aim" and "Tutorial_Level1_Cover" (the
// second's CompleteEvent ends the chain, so a later lesson can follow it). The level's end puts them away.
// With `startAtOnce` false the first hint waits for StartFirstLevelTutorial.
SceneObject* PlaceFirstLevelTutorial(bool startAtOnce = true);
void StartFirstLevelTutorial(SceneObject* root);
