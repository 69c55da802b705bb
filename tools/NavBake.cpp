// Loads every scene (or the ones named) headless and writes the navigation mesh each bakes into the store
// folder (default: content/navmeshes). A level whose geometry changed later simply misses its stored bake and
// bakes at load, as before; run tools/bake-navmeshes again to store the new one.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"
#include "platform/store/Preferences.h"

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::path(Os::ContentDir()) / "navmeshes").string();
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) folder = argv[++i];
        else scenes.push_back(a);
    }
    Log::SetConsoleEnabled(false);
    PreferenceStore::OpenInMemory();
    Engine::Init({});
    if (scenes.empty()) scenes = SceneRegistry::Names();
    // Old bakes go: the folder holds exactly what the current scenes bake.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".navmesh") std::filesystem::remove(entry.path(), ec);
    NavMesh::SetBakeStore(folder, true);
    NavMesh::ForgetBakes();
    for (const std::string& name : scenes) {
        int before = NavMesh::Generation();
        SceneManager::LoadScene(name);
        Engine::RunFrames(3);
        std::printf("%s: %s\n", name.c_str(), NavMesh::Generation() != before && NavMesh::HasMesh() ? "baked" : "no mesh");
    }
    Engine::Shutdown();
    return 0;
}
