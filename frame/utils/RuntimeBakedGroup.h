#pragma once
// Combines a list of static scenery meshes into one mesh at run time (fewer draws), optionally with a mesh
// collider, hiding or destroying the sources.
#include <vector>

#include "platform/render/Rendering.h"

class RuntimeBakedGroup : public SceneComponent {
public:
    enum class ActionWithTypes { Object = 0, Renderer = 1 };

    ShadowCastingMode ShadowCast = ShadowCastingMode::On;
    bool ShadowReceive = true;
    bool AddCollider = false;
    bool DeleteSources = false;
    ActionWithTypes SourcesAs = ActionWithTypes::Object;
    std::vector<Ref<MeshFilter>> BakeList;

    bool IsBaked() const { return _isBaked; }
    void Bake();

private:
    bool _isBaked = false;
};
