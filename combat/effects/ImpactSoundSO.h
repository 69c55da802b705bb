#pragma once
// Impact sounds by the physic material of the surface hit; each material's clips play in turn.
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/physics/Physics.h"

class ImpactSoundSO : public DataAsset {
public:
    struct ImpactSound {
        std::string PhysMaterial;  // material name; empty: no material
        std::vector<AssetRef<AudioClip>> Sounds;
        int LastPlayed = 0;  // kept for the run of the app
    };
    AssetRef<AudioClip> DefaultSound;
    std::vector<ImpactSound> Impacts;

    // The material's next clip in turn (starting with the second), else DefaultSound.
    AudioClip* GetQueueSound(const PhysicMaterial* mat);
    // A random clip of the material other than the last one played; with a single clip, that clip.
    AudioClip* GetRandomSound(const PhysicMaterial* mat);
    void Read(const Json& json) override;

private:
    ImpactSound* Find(const PhysicMaterial* mat);
};
