#pragma once
#include <string>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace OrvantisSDK {

class EngineResourcesUtility {
public:
    // Builds the template registered under `key` below `parent` and returns its component T; nullptr (with
    // an error line) when there is no such template or it lacks the component.
    template <class T>
    static T* LoadAndInstantiateTemplate(const std::string& key, Transform* parent) {
        const ObjectTemplate* source = TemplateRegistry::Find(key);
        if (!source) {
            Log::Error(fmt::format("Template '{0}' for {1} not found", key, typeid(T).name()));
            return nullptr;
        }
        SceneObject* o = Instantiate(*source, parent);
        if (!o) return nullptr;
        o->name = source->key();
        Log::Info(fmt::format("Instantiated {0}", o->name));
        T* component = o->GetComponent<T>();
        if (!component) Log::Error(fmt::format("Template '{0}' has no {1}", key, typeid(T).name()));
        return component;
    }
};

}  // namespace OrvantisSDK
