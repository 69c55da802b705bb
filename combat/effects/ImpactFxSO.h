#pragma once
// Impact effect templates by the physic material of the surface hit. Entries name their material; an entry
// with no material stands for surfaces that have none.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

class ImpactFxSO : public DataAsset {
public:
    struct ImpactFx {
        std::string PhysMaterial;  // material name; empty: no material
        std::string Fx;            // template key
    };
    std::string DefaultFx;
    std::vector<ImpactFx> Impacts;

    // Template key for a surface: the first entry of the material, else DefaultFx.
    const std::string& GetImpactKey(const PhysicMaterial* mat) const;
    const ObjectTemplate* GetImpact(const PhysicMaterial* mat) const;
    void Read(const Json& json) override;
};
