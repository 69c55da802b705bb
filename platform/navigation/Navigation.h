#pragma once
// Navigation meshes (baked with Recast, queried with Detour) and the agent that walks them.
// One mesh per running game: a level bakes it when it is built; Engine::Shutdown drops it.
// Triangles are front-facing when Cross(b - a, c - a) points out of the surface, so a floor's
// normal points up; only floors no steeper than the slope setting are walkable.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

struct NavBakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // step height
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // horizontal voxel size
    float cellHeight = 0.1f;      // vertical voxel size
    float minRegionArea = 2.0f;   // square metres; smaller islands are dropped
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;  // voxels
    float detailSampleDistance = 6.0f;    // voxels; 0 keeps the flat polygons
    float detailSampleMaxError = 1.0f;    // voxels
};

// A world-space box: what BakeBoxes builds triangles from.
struct NavBox {
    Vector3 center;
    Vector3 size{1, 1, 1};
    Quaternion rotation;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vector3> corners;
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

struct NavHit {
    bool hit = false;
    Vector3 position;
    Vector3 normal;
    float distance = 0;
};

struct OffMeshLinkData {
    bool valid = false;
    Vector3 startPos;
    Vector3 endPos;
};

class NavMesh {
public:
    // Replaces the current mesh. Off-mesh links added before are built in. False (and a log line) when
    // nothing walkable came out; the old mesh is gone either way.
    static bool Bake(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                     const NavBakeSettings& settings = {});
    static bool BakeBoxes(const std::vector<NavBox>& boxes, const NavBakeSettings& settings = {});
    // Bakes from the colliders marked walkable (boxes and meshes) on the given layers; scenes call it
    // once they are built.
    static bool BakeFromColliders(const NavBakeSettings& settings = {}, int layerMask = ~0);
    // Triangles of a box, outward facing, appended to the lists.
    static void AppendBox(const NavBox& box, std::vector<Vector3>& vertices, std::vector<int>& indices);
    static void Clear();
    // Bakes are kept by their input (triangles, settings, links): the same input loads the kept tile instead of
    // baking again, from memory or from the store folder (default: content/navmeshes). With writeBakes each
    // new bake is also written there, which is how the content's bakes are made.
    static void SetBakeStore(const std::string& folder, bool writeBakes = false);
    static void ForgetBakes();  // the in-memory ones
    static bool HasMesh();
    static const NavBakeSettings& Settings();
    // Bumped by every bake and clear; agents re-place themselves when it changes.
    static int Generation();

    // Declared before baking. The radius is how far each end may lie from the mesh (default: agent
    // radius plus two cells).
    static void AddOffMeshLink(Vector3 start, Vector3 end, bool bidirectional = true, float radius = -1);
    static void ClearOffMeshLinks();

    // True when a path was found; status Partial when it ends at the point nearest the target.
    static bool CalculatePath(Vector3 from, Vector3 to, NavPath& path);
    // The nearest mesh point within maxDistance of the point.
    static bool SamplePosition(Vector3 point, NavHit& hit, float maxDistance);
    // Walks the mesh surface from `from` toward `to`; true when an edge blocks the way (hit at the edge).
    static bool Raycast(Vector3 from, Vector3 to, NavHit& hit);
};

struct NavAgentState;

// Laid out for the per-frame readers (the object starts on a cache line): the state's pointer beside the
// component's own fields, then on the next line what the step and the motion read every frame (the velocity,
// the length still to walk, the settings).
class alignas(64) NavAgent : public SceneComponent {
    std::unique_ptr<NavAgentState> _s;
    Vector3 _velocity;
    float _remaining = 0;

public:
    NavAgent();
    ~NavAgent() override;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    bool updatePosition = true;
    float radius = 0.5f;
    float height = 2.0f;
    // Off: the agent stops at a link and reports it; the game moves the character and completes it.
    bool autoTraverseOffMeshLink = false;

    bool isOnNavMesh() const;
    // Plans at once (no pending state). False, with status Invalid and no path, when either end is off the mesh.
    bool SetDestination(Vector3 point);
    Vector3 destination() const;
    bool hasPath() const;
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const;
    // Path length still to walk; kept up to date while stopped; 0 once arrived.
    float remainingDistance() const { return _remaining; }
    Vector3 velocity() const { return _velocity; }
    Vector3 desiredVelocity() const;
    Vector3 nextPosition() const;
    bool isStopped() const;
    void SetIsStopped(bool stopped);
    bool Warp(Vector3 position);
    void ResetPath();
    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLinkData() const;
    void CompleteOffMeshLink();
    // The path's corners from the agent's position.
    std::vector<Vector3> pathCorners() const;

    void OnEnable() override;
    void OnDisable() override;

    // One steering step; called by the navigation system each frame.
    void Step(float dt);

private:
    friend class NavigationSystem;
    bool EnsurePlaced();
    void RefreshCorners();
    // Every change of plan from outside the step: a resting agent is stepped again.
    void Wake();
    uint32_t _slot = UINT32_MAX;  // its place on the navigation system's list
    // Set by a step that changed nothing and would change nothing again until the transform moves or the
    // mesh is baked again (standing still: stopped, arrived or without a path).
    bool _restful = false;
};

// Runs the agents after Update and before the animators.
class NavigationSystem : public EngineSystem {
public:
    static NavigationSystem& Get();
    void OnAnimate(float dt) override;
    void OnShutdown() override;
    int Order() const override { return -100; }

    void Register(NavAgent* agent);
    void Unregister(NavAgent* agent);
    int AgentCount() const { return static_cast<int>(_agents.size()) - _holes; }

private:
    friend class NavAgent;
    // An agent at rest is not stepped while its transform's change count and the mesh's generation stay as
    // they were when it came to rest: the step would change nothing. Kept here, in order, so that a crowd
    // standing in cover costs a look at this list and at each transform's count, not at every agent.
    static constexpr uint64_t NotResting = UINT64_MAX;  // no transform's count gets there
    struct Entry {
        NavAgent* agent;  // null: unregistered during a pass, dropped at the next
        Transform* transform;
        uint64_t restCount;  // the transform's change count when the agent came to rest, or NotResting
    };
    std::vector<Entry> _agents;
    int _holes = 0;
    int _generation = -1;  // the mesh's generation at the last pass: a new one wakes every agent
    void Compact();
};
