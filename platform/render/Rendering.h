#pragma once
// The rendering model: cameras, meshes, renderers, materials, lines, particles, lights, render textures and
// full-screen passes. State only; the window backend draws it, headless runs never do. Camera maths works
// without a window for any pixel size. Screen space: pixels, origin bottom-left, y up.
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"

// ---- render textures

// A camera target. The window backend renders into it and copies the result into `pixels` (RGBA8, bottom row
// first) so that it can be shown in a raw image or read back.
class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h, int depthBits = 24);
    int width() const override { return _width; }
    int height() const override { return _height; }
    int depth = 24;
    std::vector<uint8_t> pixels;
    bool Create();
    void Release();
    bool IsCreated() const { return _created; }

private:
    int _width, _height;
    bool _created = false;
};

// ---- materials

// Maps property names ("_Color", "_MainTex") to ids, like the shader property ids of the engines.
class Shader {
public:
    static int PropertyToID(const std::string& name);
    static const std::string& IdToName(int id);
    // Ids of the properties the drawing code looks at.
    static int ColorId();       // "_Color"
    static int MainTexId();     // "_MainTex"
    static int MainTexStId();   // "_MainTex_ST": scale in x, y and offset in z, w
};

// Named colour, float, vector and texture values, shared by materials and property blocks.
class ShaderProperties {
public:
    void SetColor(int id, Color c) { _colors[id] = c; }
    void SetFloat(int id, float v) { _floats[id] = v; }
    void SetInt(int id, int v) { _floats[id] = static_cast<float>(v); }
    void SetVector(int id, Vector4 v) { _vectors[id] = v; }
    void SetTexture(int id, std::shared_ptr<Texture> t) { _textures[id] = std::move(t); }
    bool TryGetColor(int id, Color& out) const;
    bool TryGetFloat(int id, float& out) const;
    bool TryGetVector(int id, Vector4& out) const;
    bool TryGetTexture(int id, std::shared_ptr<Texture>& out) const;
    // Unset colours read white, floats 0, vectors zero, textures null.
    Color GetColor(int id) const;
    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool Has(int id) const;
    bool empty() const { return _colors.empty() && _floats.empty() && _vectors.empty() && _textures.empty(); }
    void Clear();

private:
    std::unordered_map<int, Color> _colors;
    std::unordered_map<int, float> _floats;
    std::unordered_map<int, Vector4> _vectors;
    std::unordered_map<int, std::shared_ptr<Texture>> _textures;
};

// A shader name and its property values. Materials are shared between renderers by shared_ptr; a renderer's
// `material()` makes a copy of its own on first use.
class Material : public Object {
public:
    explicit Material(std::string shaderName = "Standard");
    std::shared_ptr<Material> Clone() const;
    // The white material used by renderers that have none.
    static const std::shared_ptr<Material>& Default();

    std::string shader;
    int renderQueue = 2000;

    Color color() const { return GetColor(Shader::ColorId()); }
    void SetColor(Color c) { SetColor(Shader::ColorId(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(Shader::MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(Shader::MainTexId(), std::move(t)); }
    Vector2 mainTextureOffset() const;
    void SetMainTextureOffset(Vector2 offset);
    Vector2 mainTextureScale() const;
    void SetMainTextureScale(Vector2 scale);

    void SetColor(const std::string& name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c) { _props.SetColor(id, c); }
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { _props.SetFloat(id, v); }
    void SetInt(const std::string& name, int v) { SetInt(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v) { _props.SetInt(id, v); }
    void SetVector(const std::string& name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v) { _props.SetVector(id, v); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { SetTexture(Shader::PropertyToID(name), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { _props.SetTexture(id, std::move(t)); }

    // Unset colours read white, floats 0, vectors zero, textures null.
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(const std::string& name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool HasProperty(const std::string& name) const { return _props.Has(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const { return _props.Has(id); }

    const ShaderProperties& properties() const { return _props; }

private:
    ShaderProperties _props;
};

// Per-renderer overrides of material values; the renderer keeps a copy (set it again after changing it).
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, Color c) { _props.SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c) { _props.SetColor(id, c); }
    void SetFloat(const std::string& name, float v) { _props.SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { _props.SetFloat(id, v); }
    void SetInt(const std::string& name, int v) { _props.SetInt(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v) { _props.SetInt(id, v); }
    void SetVector(const std::string& name, Vector4 v) { _props.SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v) { _props.SetVector(id, v); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { _props.SetTexture(Shader::PropertyToID(name), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { _props.SetTexture(id, std::move(t)); }

    // Unset values read as in a material (white, 0, zero, null).
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool HasProperty(const std::string& name) const { return _props.Has(Shader::PropertyToID(name)); }
    bool isEmpty() const { return _props.empty(); }
    void Clear() { _props.Clear(); }
    const ShaderProperties& properties() const { return _props; }

private:
    ShaderProperties _props;
};

// ---- meshes

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh;
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 transform;
};

// Triangle mesh with 32-bit indices. Front faces wind clockwise seen from the front (the cross product of
// the two edges from the first corner points out of the surface in these left-handed coordinates).
// One vertex of a mesh with every attribute filled: a normal missing from the mesh points up, a missing uv
// is zero, a missing colour is white.
struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

class Mesh : public Object {
public:
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Color>& colors() const { return _colors; }
    const std::vector<uint32_t>& triangles() const { return _indices; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    // Vertex i (below vertexCount()) as drawing and combining read it.
    MeshVertex Vertex(size_t i) const {
        return {_vertices[i], i < _normals.size() ? _normals[i] : Vector3::up(), i < _uv.size() ? _uv[i] : Vector2::zero(),
                i < _colors.size() ? _colors[i] : Color::white()};
    }
    const Bounds& bounds() const { return _bounds; }

    // Vertices set the bounds; indices out of range are refused with a log line.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    bool SetTriangles(std::vector<uint32_t> indices);
    void RecalculateNormals();
    void RecalculateBounds();
    void Clear();
    // Appends the meshes, each moved by its matrix, into this one (replacing what it held).
    void CombineMeshes(const std::vector<CombineInstance>& parts);

    uint64_t version() const { return _version; }

    // Whether the game may read the mesh's data back (combining, mesh colliders); meshes made for drawing
    // only are not.
    bool isReadable = true;

    // Sizes as in the common engines: cube 1 m, sphere 1 m across, capsule and cylinder 2 m tall and 1 m
    // across, plane 10 x 10 m facing up, quad 1 x 1 m facing -Z (toward a default camera behind it).
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // One shared instance per type; do not change it.
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);

private:
    std::vector<Vector3> _vertices, _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<uint32_t> _indices;
    Bounds _bounds;
    uint64_t _version = 1;
};

// ---- renderers

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public SceneComponent {
public:
    ~Renderer() override;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own copy of its first material, made on first use (it then becomes the shared one).
    Material* material();
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool forceRenderingOff = false;
    int sortingOrder = 0;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    bool HasPropertyBlock() const { return !_block.isEmpty(); }
    // Overrides for one material slot; they win over the whole-renderer block for that slot. A negative
    // index is refused with a log line; reading a slot never set gives an empty block.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
    void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
    bool HasPropertyBlock(int materialIndex) const;

    // A value as drawn (the first slot): its slot block, the renderer's block, the first material, the fallback.
    Color ResolveColor(int id, Color fallback = Color::white()) const;
    float ResolveFloat(int id, float fallback = 0) const;
    Vector4 ResolveVector(int id, Vector4 fallback = {}) const;
    std::shared_ptr<Texture> ResolveTexture(int id) const;

    // World-space box around what it draws.
    Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }
    bool isVisible() const { return _visible; }

    // Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<Renderer*> All();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderFrame;
    MaterialPropertyBlock _block;
    std::vector<MaterialPropertyBlock> _slotBlocks;
    bool _ownsMaterial = false;
    bool _visible = false;
};

class MeshFilter final : public SceneComponent {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
};

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
    Mesh* DrawnMesh() const;
};

// A mesh bound to a skeleton of transforms. Characters here are built from rigid primitives, so the mesh is
// drawn at the root bone (or the renderer's own transform) without per-vertex weights.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;
    Bounds localBounds() const override;
    Transform* DrawTransform() const;
};

// A strip of line segments through its points, with a width and a colour blended from start to end.
class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(_points.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 p);  // out of range: logged and ignored
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { _points = points; }
    const std::vector<Vector3>& positions() const { return _points; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(Color start, Color end) {
        startColor = start;
        endColor = end;
    }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    Bounds localBounds() const override;

private:
    std::vector<Vector3> _points;
};

// ---- particles

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    Color color = Color::white();
    float size = 0.1f;
    float remainingLifetime = 0;
    float startLifetime = 0;
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleShape { Sphere, Cone, Box, SkinnedMeshRenderer };

// Emission and a simple CPU simulation (straight motion, gravity, lifetime) so that the backend can draw
// the particles as billboards. Its own seeded random source keeps the game's sequence untouched.
class ParticleSystem : public SceneComponent {
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.1f;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float rateOverTime = 10;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.5f;
    float shapeAngle = 25;
    Ref<SkinnedMeshRenderer> shapeSkinnedMeshRenderer;
    std::shared_ptr<Material> material;  // the billboards' look; null draws plain colour

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Simulate(float dt);
    // Room for what its emission keeps alive at once. Play does this; what is built switched off ahead of its
    // use (a stocked grenade's blast) does it then, so that its first play allocates nothing.
    void ReserveParticles();
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    bool isAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    // This system and every one below it, active or not.
    std::vector<ParticleSystem*> SelfAndChildren() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    static std::vector<ParticleSystem*> All();

private:
    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    bool _startRan = false;
    std::mt19937 _rng{12345u};
    float Rand(float a, float b);
};

// ---- lights and cameras

// A glow around its object's position, the size in metres. Switched on and off through `enabled`.
class Halo : public SceneComponent {
public:
    Color color = Color::white();
    float size = 0.5f;  // from the centre to where the glow has faded out
    // Enabled halos on active objects.
    static std::vector<Halo*> All();
    void OnEnable() override;
    void OnDisable() override;
};

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public SceneComponent {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    int cullingMask = LayerMask::Everything;
    // Enabled lights on active objects, in the order they were enabled.
    static std::vector<Light*> All();
    // The first enabled directional light, or null.
    static Light* MainDirectional();
    void OnEnable() override;
    void OnDisable() override;
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public SceneComponent {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in metres
    Rect rect{0, 0, 1, 1};       // viewport, in fractions of the target
    float depth = 0;             // lower draws first
    int cullingMask = LayerMask::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    // Per-layer far distances; 0 means the far plane.
    std::array<float, 32> layerCullDistances{};

    // The target (render texture or screen) times the viewport rect, at least one pixel each way.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Left-handed perspective (or orthographic) into OpenGL clip space (z from -1 at near to 1 at far).
    Matrix4x4 projectionMatrix() const;

    // x, y in pixels of the target; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // x, y in [0, 1] across the viewport; z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera at which the point is wanted.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Starts on the near plane and points away from the camera through the point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (ties in enable order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    void OnEnable() override;
    void OnDisable() override;
};

// ---- see-through quads

// What a camera draws after its opaque meshes: camera-facing quads for each line segment, particle and halo.
// They blend over what is behind them without writing depth, so they are drawn farthest first. Built here,
// without a window, so that the order can be checked headless; the window backend only uploads them.
struct BlendedQuad {
    enum class Look : uint8_t { Plain, Glow };  // Glow: a soft round spot fading out to its rim
    Vector3 corners[4];  // around the quad
    Color colors[2];     // of the first two corners and of the last two
    Look look = Look::Plain;
    float depth = 0;     // of its centre along the camera's view
};
// Fills `out` (cleared first, its capacity kept) for `camera`, far to near; ties keep the order of lines,
// then particles, then halos.
void BuildBlendedQuads(const Camera& camera, std::vector<BlendedQuad>& out);

// A full-screen pass run on its camera's image after the scene is drawn. The pass is picked by name
// ("Grayscale", "Vision", "ScopeHole", ...); a name the backend does not know copies the image unchanged.
// Parameters live on the effect's material so that content can set them by property name.
class ImageEffect : public SceneComponent {
public:
    ImageEffect();
    explicit ImageEffect(std::string passName);
    std::string passName = "Copy";
    std::shared_ptr<Material> material;
    void SetFloat(const std::string& name, float v) { material->SetFloat(name, v); }
    float GetFloat(const std::string& name) const { return material->GetFloat(name); }
    void SetColor(const std::string& name, Color c) { material->SetColor(name, c); }
    Color GetColor(const std::string& name) const { return material->GetColor(name); }
    void SetVector(const std::string& name, Vector4 v) { material->SetVector(name, v); }
    Vector4 GetVector(const std::string& name) const { return material->GetVector(name); }
};

// A scene object with a MeshFilter and MeshRenderer showing a shared primitive (no collider: add one).
SceneObject* CreatePrimitiveObject(PrimitiveType type, const std::string& name = "", Transform* parent = nullptr);
