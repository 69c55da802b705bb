/*
 * Holds the CPU side of rendering: material and shader properties, mesh data and built-in shapes,
 * particles, camera maths, and the lists of enabled components that a drawing pass walks. Cameras,
 * renderers, lights, particle systems and halos enter a per-type registry in OnEnable and leave it
 * in OnDisable; the static queries and BuildBlendedQuads read those registries. Properties are
 * keyed by integer ids from one process-wide name table, and a renderer resolves each of them
 * through its blocks before its material. Meshes raise a version counter when their data is set,
 * and need their vertices before their triangles. BuildBlendedQuads turns lines, particles and
 * halos into one list of quads sorted for a given camera.
 */
#include "platform/render/Rendering.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace {
// Enabled components of one kind, kept as Refs so a destroyed one simply drops out.
template <class T>
class Registry {
public:
    // Room for a busy level's set, so that switching effects on mid-fight does not grow it.
    Registry() { _items.reserve(256); }
    // Adding an item twice has no effect. Dead entries are swept first, so the list stays bounded
    // by the live items even if some were destroyed without a Remove.
    void Add(T* item) {
        Prune();
        for (auto& r : _items)
            if (r.Get() == item) return;
        _items.emplace_back(item);
    }
    // Takes dead entries out in the same sweep. Erasing shifts the items behind, so the
    // registration order of the remaining ones is kept, and MainDirectional and main depend on
    // that order.
    void Remove(T* item) {
        std::erase_if(_items, [&](const Ref<T>& r) { return !r || r.Get() == item; });
    }
    // f runs while the loop holds iterators into _items. Enabling or disabling a T from inside it
    // would reach Add or Remove and invalidate them, so such code has to walk the copy from Live
    // instead.
    template <class F>
    void ForEach(F&& f) {
        for (auto& r : _items)
            if (T* t = r.Get(); t && t->isActiveAndEnabled()) f(t);
    }
    // A snapshot of raw pointers in registration order. It does not follow later changes and keeps
    // nothing alive, so use it at once rather than storing it.
    std::vector<T*> Live() {
        std::vector<T*> out;
        ForEach([&](T* t) { out.push_back(t); });
        return out;
    }

private:
    void Prune() {
        std::erase_if(_items, [](const Ref<T>& r) { return !r; });
    }
    std::vector<Ref<T>> _items;
};

// One registry per component type, built on first use, so it exists however early a component is
// enabled. Only its construction is guarded against races; adding, removing and walking take no
// lock.
template <class T>
Registry<T>& RegistryOf() {
    static Registry<T> r;
    return r;
}
Registry<Camera>& Cameras() { return RegistryOf<Camera>(); }
Registry<Renderer>& Renderers() { return RegistryOf<Renderer>(); }
Registry<Light>& Lights() { return RegistryOf<Light>(); }
Registry<ParticleSystem>& ParticleSystems() { return RegistryOf<ParticleSystem>(); }
Registry<Halo>& Halos() { return RegistryOf<Halo>(); }


// Transforms all eight corners and boxes the results, because a rotated box no longer lines up
// with the axes. The outcome encloses the shape but can be larger than a tight fit.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 is binary 101, giving the maximum x, minimum y and
        // maximum z. Corner 0 has already seeded the box, so the loop starts at 1.
        Vector3 c{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        out.Encapsulate(m.MultiplyPoint3x4(c));
    }
    return out;
}
}  // namespace

// Zero or negative sizes become 1, so the texture has at least one pixel. No pixel memory is taken
// until Create.
RenderTexture::RenderTexture(int w, int h, int depthBits) : depth(depthBits), _width(std::max(w, 1)), _height(std::max(h, 1)) {}

// Calling it again while created keeps the pixels. The cast makes the product run in size_t, so
// large sizes do not overflow int; a 256 by 128 texture gets 131072 zeroed elements, four per
// pixel.
bool RenderTexture::Create() {
    if (!_created) pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    _created = true;
    return true;
}

void RenderTexture::Release() {
    // The width and height stay, so a later Create allocates the same size again, zeroed.
    _created = false;
    pixels.clear();
    // clear alone would keep the capacity; this asks the vector to give the memory back.
    pixels.shrink_to_fit();
    MarkChanged();
}

// ---- shader properties

namespace {
// The two tables are inverses: names[id] is the text whose entry in ids is id. Both change
// together under the mutex.
struct PropertyNames {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
}  // namespace

// Ids are handed out from 0 in the order names are first asked for, and the same name gives the
// same id for the rest of the run. They depend on call order, so store names, not ids, in anything
// that outlives the process.
int Shader::PropertyToID(const std::string& name) {
    auto& n = Names();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = static_cast<int>(n.names.size());
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

// An id that was not handed out, negative ones included, gives an empty string instead of an
// out-of-range read.
const std::string& Shader::IdToName(int id) {
    static const std::string unknown;
    auto& n = Names();
    std::lock_guard lock(n.mutex);
    return (id >= 0 && id < static_cast<int>(n.names.size())) ? n.names[id] : unknown;
}

// The id is looked up once and kept in a static, so per-frame callers skip the lock and the string
// hash. The two functions below do the same.
int Shader::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}
int Shader::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}
int Shader::MainTexStId() {
    static const int id = PropertyToID("_MainTex_ST");
    return id;
}

template <class M, class V>
static bool Lookup(const M& map, int id, V& out) {
    // On a miss out is left untouched. The getters below and MainTexSt count on this: they fill in
    // a default first and ignore the result.
    auto it = map.find(id);
    if (it == map.end()) return false;
    out = it->second;
    return true;
}

bool ShaderProperties::TryGetColor(int id, Color& out) const { return Lookup(_colors, id, out); }
bool ShaderProperties::TryGetFloat(int id, float& out) const { return Lookup(_floats, id, out); }
bool ShaderProperties::TryGetVector(int id, Vector4& out) const { return Lookup(_vectors, id, out); }
bool ShaderProperties::TryGetTexture(int id, std::shared_ptr<Texture>& out) const { return Lookup(_textures, id, out); }
Color ShaderProperties::GetColor(int id) const {
    // An unset colour reads as white, which leaves whatever it is multiplied with unchanged. Use
    // TryGetColor where unset and white must be told apart.
    Color c = Color::white();
    TryGetColor(id, c);
    return c;
}
float ShaderProperties::GetFloat(int id) const {
    float v = 0;
    TryGetFloat(id, v);
    return v;
}
Vector4 ShaderProperties::GetVector(int id) const {
    Vector4 v;
    TryGetVector(id, v);
    return v;
}
std::shared_ptr<Texture> ShaderProperties::GetTexture(int id) const {
    std::shared_ptr<Texture> t;
    TryGetTexture(id, t);
    return t;
}
// Each value type has its own map, so one id may hold a colour and a float at the same time; a hit
// in any of the four counts.
bool ShaderProperties::Has(int id) const {
    return _colors.count(id) || _floats.count(id) || _vectors.count(id) || _textures.count(id);
}
void ShaderProperties::Clear() {
    _colors.clear();
    _floats.clear();
    _vectors.clear();
    _textures.clear();
}

// ---- materials

Material::Material(std::string shaderName) : shader(std::move(shaderName)) { name = shader; }

// The property maps are copied, so later changes to either material stay apart, but the textures
// are held by shared pointer and remain the same objects. Cloning a clone appends the suffix a
// second time.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader);
    m->name = name + " (Instance)";
    m->renderQueue = renderQueue;
    m->_props = _props;
    return m;
}

// One object shared by all who ask, so a change made through it shows everywhere it is used.
// Renderer::material clones it before handing it out.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Standard");
        d->name = "Default-Material";
        return d;
    }();
    return m;
}

Color Material::GetColor(int id) const { return _props.GetColor(id); }
float Material::GetFloat(int id) const { return _props.GetFloat(id); }
Vector4 Material::GetVector(int id) const { return _props.GetVector(id); }
std::shared_ptr<Texture> Material::GetTexture(int id) const { return _props.GetTexture(id); }
namespace {
// The main texture's scale (x, y) and offset (z, w); unset, it is neither scaled nor moved.
Vector4 MainTexSt(const ShaderProperties& props) {
    Vector4 st{1, 1, 0, 0};
    props.TryGetVector(Shader::MainTexStId(), st);
    return st;
}
}  // namespace
Vector2 Material::mainTextureOffset() const {
    const Vector4 st = MainTexSt(_props);
    return {st.z, st.w};
}
// Scale and offset share one vector, so the setter reads it first and writes the other half back.
// Setting the offset (0.5, 0) on a material with nothing set stores (1, 1, 0.5, 0).
void Material::SetMainTextureOffset(Vector2 offset) {
    const Vector4 st = MainTexSt(_props);
    _props.SetVector(Shader::MainTexStId(), {st.x, st.y, offset.x, offset.y});
}
Vector2 Material::mainTextureScale() const {
    const Vector4 st = MainTexSt(_props);
    return {st.x, st.y};
}
void Material::SetMainTextureScale(Vector2 scale) {
    const Vector4 st = MainTexSt(_props);
    _props.SetVector(Shader::MainTexStId(), {scale.x, scale.y, st.z, st.w});
}

Color MaterialPropertyBlock::GetColor(int id) const { return _props.GetColor(id); }
float MaterialPropertyBlock::GetFloat(int id) const { return _props.GetFloat(id); }
Vector4 MaterialPropertyBlock::GetVector(int id) const { return _props.GetVector(id); }
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const { return _props.GetTexture(id); }

// ---- meshes

void Mesh::SetVertices(std::vector<Vector3> v) {
    // Bounds are refreshed here, so they match the vertices without a separate call. Indices
    // already set are not checked again; after shrinking the vertex list, set the triangles anew.
    _vertices = std::move(v);
    RecalculateBounds();
    ++_version;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    ++_version;
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    ++_version;
}
void Mesh::SetColors(std::vector<Color> c) {
    _colors = std::move(c);
    ++_version;
}
// Checks everything before assigning, so a refused call leaves the old triangles and version in
// place. Indices are tested against the current vertices, which therefore have to be set first; an
// empty list is accepted.
bool Mesh::SetTriangles(std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Errorf("Mesh '{0}': index count {1} is not a multiple of 3", name, indices.size());
        return false;
    }
    for (uint32_t i : indices)
        if (i >= _vertices.size()) {
            Log::Errorf("Mesh '{0}': index {1} out of range of {2} vertices", name, i, _vertices.size());
            return false;
        }
    _indices = std::move(indices);
    ++_version;
    return true;
}

// Sums the face normals at each vertex and normalizes the sums, so triangles that share a vertex
// are shaded smoothly across their edge. A hard edge needs separate vertices.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size(), Vector3::zero());
    for (size_t t = 0; t + 2 < _indices.size(); t += 3) {
        uint32_t a = _indices[t], b = _indices[t + 1], c = _indices[t + 2];
        // Area-weighted: the raw cross product.
        Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        // The cross product is twice the triangle's area in length: faces of area 2 and 1 add
        // vectors of length 4 and 2, so the larger one pulls twice as hard.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    // A vertex used by no triangle, or whose faces cancel out, sums to zero and has no direction
    // to normalize; it gets up instead.
    for (auto& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3::up();
    _normals = std::move(n);
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    // With no vertices the default bounds are used.
    _bounds = Bounds(_vertices[0], Vector3::zero());
    for (const auto& v : _vertices) _bounds.Encapsulate(v);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _indices.clear();
    _bounds = {};
    ++_version;
}

// Replaces this mesh's contents with all parts, each moved by its own transform. The result is
// gathered in local vectors and moved in at the end, so this mesh may itself be among the parts.
// Parts without a mesh are skipped.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    bool anyColors = false;
    // Colours are kept for all vertices or for none, so that the array stays as long as the vertex
    // list. Once one part has them, the others contribute whatever colour Vertex reports.
    for (const auto& p : parts)
        if (p.mesh && !p.mesh->colors().empty()) anyColors = true;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Each part's indices count from its own first vertex and are shifted by what is already
        // there: after a part of 4 vertices, index 2 of the next part becomes 6.
        const auto base = static_cast<uint32_t>(v.size());
        // Normals go through the inverse transpose, since an uneven scale would otherwise tilt
        // them off the surface. Stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0),
        // which still stands at right angles to the stretched slope.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform.m)));
        for (size_t i = 0; i < m._vertices.size(); ++i) {
            const MeshVertex mv = m.Vertex(i);
            v.push_back(p.transform.MultiplyPoint3x4(mv.position));
            n.push_back(Vector3(normalMatrix * glm::vec3(mv.normal)).normalized());
            uv.push_back(mv.uv);
            if (anyColors) col.push_back(mv.color);
        }
        for (uint32_t i : m._indices) idx.push_back(base + i);
    }
    _vertices = std::move(v);
    _normals = std::move(n);
    _uv = std::move(uv);
    _colors = std::move(col);
    _indices = std::move(idx);
    RecalculateBounds();
    ++_version;
}

namespace {
// Collects vertices and triangles for the built-in shapes. Add returns the index that Tri and Quad
// take, and Build moves the arrays out, so a builder serves for one mesh.
struct MeshBuilder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Emits a triangle wound so that it faces along its corners' normals; drops slivers of no area.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // Lathe relies on this at the poles, where a whole ring shrinks to one point and one of
        // the two triangles in each quad collapses.
        if (face.sqrMagnitude() < 1e-12f) return;
        // Swapping two corners reverses the winding. Callers can therefore list corners in either
        // direction, provided the normals point outwards.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must follow the outline, as the quad is split along the diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A surface of revolution about Y through profile points (radius, height) with their (radial, up) normals.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    // Needs at least two profile points, since the texture coordinate divides by their count less
    // one. Several calls may add to the same builder; indices start from the vertices already
    // present.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        const auto first = static_cast<uint32_t>(v.size());
        for (size_t i = 0; i < profile.size(); ++i) {
            const auto& p = profile[i];
            // Runs one step past the last segment, so the first and last column share positions
            // but carry u = 0 and u = 1. Without the doubled seam the texture would run backwards
            // across the final segment.
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * Mathf::PI * s / segments;
                float cs = std::cos(a), sn = std::sin(a);
                Vector3 normal = Vector3(p.nr * cs, p.ny, p.nr * sn).normalized();
                Add({p.r * cs, p.y, p.r * sn}, normal,
                    {static_cast<float>(s) / segments, static_cast<float>(i) / (profile.size() - 1)});
            }
        }
        // Vertices per ring, which is the stride from one ring to the next. With 24 segments it is
        // 25, so in a fresh builder ring 1, segment 2 starts at 27 and joins vertices 27, 28, 53
        // and 52.
        const uint32_t ring = segments + 1;
        for (uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                uint32_t a = first + i * ring + s;
                Quad(a, a + 1, a + ring + 1, a + ring);
            }
    }
    std::shared_ptr<Mesh> Build(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        // Vertices go in before triangles because SetTriangles checks the indices against them.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

// Half a sphere (upper or lower) of rings from pole to equator, shifted up or down by yOffset.
void Hemisphere(std::vector<MeshBuilder::ProfilePoint>& out, float radius, float yOffset, bool upper, int rings) {
    for (int i = 0; i <= rings; ++i) {
        // Bottom to top: the lower half runs -90..0 degrees, the upper 0..90.
        float t = static_cast<float>(i) / rings;
        // With 8 rings, step 4 gives t = 0.5, which is -45 degrees in the lower half and 45 in the
        // upper. Both ends are included, so each half adds rings + 1 points.
        float lat = upper ? t * Mathf::PI / 2 : (t - 1) * Mathf::PI / 2;
        float c = std::cos(lat), s = std::sin(lat);
        // On a sphere the normal is the direction from the centre, so the same cosine and sine
        // serve as position, once scaled by the radius, and as normal.
        out.push_back({radius * c, yOffset + radius * s, c, s});
    }
}
}  // namespace

// Builds a new mesh on each call, which the caller may change freely; Primitive hands out the
// shared one. A type outside the cases gives a mesh without vertices.
std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    MeshBuilder b;
    constexpr int segments = 24;
    switch (type) {
        case PrimitiveType::Cube: {
            const Vector3 axes[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                     Vector3::down(), Vector3::forward(), Vector3::back()};
            for (Vector3 nrm : axes) {
                // u must not be parallel to the normal, or the cross product below would be zero.
                // The top and bottom faces use right and the sides use up. Each face adds four
                // vertices of its own, 24 in all, because corners shared between faces would need
                // three normals at once.
                Vector3 u = std::abs(nrm.y) > 0.5f ? Vector3::right() : Vector3::up();
                Vector3 w = Vector3::Cross(nrm, u);
                Vector3 c = nrm * 0.5f;
                uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
                uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
                uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
                uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
                b.Quad(i0, i1, i2, i3);
            }
            return b.Build("Cube");
        }
        case PrimitiveType::Sphere: {
            std::vector<MeshBuilder::ProfilePoint> p;
            Hemisphere(p, 0.5f, 0, false, 8);
            p.pop_back();  // the upper half starts on the same equator
            Hemisphere(p, 0.5f, 0, true, 8);
            b.Lathe(p, segments);
            return b.Build("Sphere");
        }
        case PrimitiveType::Capsule: {
            std::vector<MeshBuilder::ProfilePoint> p;
            // The half spheres are centred at -0.5 and 0.5 with radius 0.5, so the capsule reaches
            // from -1 to 1 in height.
            Hemisphere(p, 0.5f, -0.5f, false, 6);
            Hemisphere(p, 0.5f, 0.5f, true, 6);  // the two equators bound the straight part
            b.Lathe(p, segments);
            return b.Build("Capsule");
        }
        case PrimitiveType::Cylinder: {
            // Side, bottom and top are separate surfaces, so the rims carry two sets of vertices
            // and keep a sharp edge. Each profile point reads radius, height, radial normal,
            // upward normal.
            b.Lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
            b.Lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}}, segments);
            b.Lathe({{0.5f, 1, 0, 1}, {0, 1, 0, 1}}, segments);
            return b.Build("Cylinder");
        }
        case PrimitiveType::Plane: {
            // Ten unit cells a side need 11 by 11 vertices and span -5 to 5 in x and z.
            constexpr int cells = 10;
            for (int z = 0; z <= cells; ++z)
                for (int x = 0; x <= cells; ++x)
                    b.Add({x - cells * 0.5f, 0, z - cells * 0.5f}, Vector3::up(),
                          {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
            for (int z = 0; z < cells; ++z)
                for (int x = 0; x < cells; ++x) {
                    // A row holds 11 vertices, so the cell at x = 3, z = 2 starts at 25 and uses
                    // vertices 25, 26, 37 and 36.
                    uint32_t a = z * (cells + 1) + x;
                    b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
                }
            return b.Build("Plane");
        }
        case PrimitiveType::Quad: {
            uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, Vector3::back(), {0, 0});
            uint32_t i1 = b.Add({0.5f, -0.5f, 0}, Vector3::back(), {1, 0});
            uint32_t i2 = b.Add({0.5f, 0.5f, 0}, Vector3::back(), {1, 1});
            uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, Vector3::back(), {0, 1});
            b.Quad(i0, i1, i2, i3);
            return b.Build("Quad");
        }
    }
    return b.Build("Empty");
}

// Builds each shape on first request and returns the same object from then on, so changing it
// would change all its users. The enum value is the array index and has to lie in 0 to 5.
const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    static std::shared_ptr<Mesh> cache[6];
    auto& slot = cache[static_cast<int>(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

// ---- renderers

Renderer::~Renderer() = default;

// Only the first slot is replaced; further materials stay. Dropping the ownership mark makes the
// next call to material clone this one instead of writing to a shared object.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    _ownsMaterial = false;
}

// Gives this renderer a private copy of its first material on the first call and the same copy
// afterwards, so even a read through it ends the sharing. An empty slot is filled from the default
// material. The pointer is valid only while slot 0 holds that copy.
Material* Renderer::material() {
    if (!_ownsMaterial) {
        auto source = sharedMaterial() ? sharedMaterial() : Material::Default();
        auto copy = source->Clone();
        if (sharedMaterials.empty())
            sharedMaterials.push_back(copy);
        else
            sharedMaterials[0] = copy;
        _ownsMaterial = true;
    }
    return sharedMaterials[0].get();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
    if (materialIndex < 0) {
        Log::Warning(fmt::format("Renderer '{0}': property block for material slot {1} refused", gameObject() ? gameObject()->name : name, materialIndex));
        return;
    }
    // Slots grow on demand: setting index 2 on a renderer without blocks also creates empty blocks
    // 0 and 1, which HasPropertyBlock still reports as absent.
    if (static_cast<size_t>(materialIndex) >= _slotBlocks.size()) _slotBlocks.resize(static_cast<size_t>(materialIndex) + 1);
    _slotBlocks[static_cast<size_t>(materialIndex)] = block;
}
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
    if (materialIndex >= 0 && static_cast<size_t>(materialIndex) < _slotBlocks.size())
        out = _slotBlocks[static_cast<size_t>(materialIndex)];
    else
        out.Clear();
}
bool Renderer::HasPropertyBlock(int materialIndex) const {
    return materialIndex >= 0 && static_cast<size_t>(materialIndex) < _slotBlocks.size() &&
           !_slotBlocks[static_cast<size_t>(materialIndex)].isEmpty();
}

namespace {
// A property as the renderer draws it: the first slot's block, then the renderer's own block, then its
// first material.
template <class T>
bool ResolveProperty(const std::vector<MaterialPropertyBlock>& slots, const MaterialPropertyBlock& block,
                     const std::vector<std::shared_ptr<Material>>& materials,
                     bool (ShaderProperties::*tryGet)(int, T&) const, int id, T& out) {
    // The order is settled for each property, not for each block: a slot block holding only a
    // colour still lets the texture come from the material. Only slot 0 and material 0 are
    // consulted.
    if (!slots.empty() && (slots[0].properties().*tryGet)(id, out)) return true;
    if ((block.properties().*tryGet)(id, out)) return true;
    return !materials.empty() && materials[0] && (materials[0]->properties().*tryGet)(id, out);
}
}  // namespace
Color Renderer::ResolveColor(int id, Color fallback) const {
    Color c;
    return ResolveProperty(_slotBlocks, _block, sharedMaterials, &ShaderProperties::TryGetColor, id, c) ? c : fallback;
}
float Renderer::ResolveFloat(int id, float fallback) const {
    // Left unset on a miss, and read only when ResolveProperty reports a hit.
    float v;
    return ResolveProperty(_slotBlocks, _block, sharedMaterials, &ShaderProperties::TryGetFloat, id, v) ? v : fallback;
}
Vector4 Renderer::ResolveVector(int id, Vector4 fallback) const {
    Vector4 v;
    return ResolveProperty(_slotBlocks, _block, sharedMaterials, &ShaderProperties::TryGetVector, id, v) ? v : fallback;
}
std::shared_ptr<Texture> Renderer::ResolveTexture(int id) const {
    std::shared_ptr<Texture> t;
    return ResolveProperty(_slotBlocks, _block, sharedMaterials, &ShaderProperties::TryGetTexture, id, t) ? t : nullptr;
}

Bounds Renderer::bounds() const { return TransformBounds(localBounds(), transform()->localToWorldMatrix()); }

std::vector<Renderer*> Renderer::All() { return Renderers().Live(); }
void Renderer::OnEnable() { Renderers().Add(this); }
void Renderer::OnDisable() { Renderers().Remove(this); }

Mesh* MeshRenderer::DrawnMesh() const {
    // Looked up on each call rather than kept, so a swapped mesh or filter takes effect at once.
    // Without a filter the result is null, and localBounds falls back to default bounds.
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}
Bounds MeshRenderer::localBounds() const {
    Mesh* m = DrawnMesh();
    return m ? m->bounds() : Bounds{};
}

// A root bone that is gone makes the reference test false, and the mesh is then drawn at the
// renderer's own transform.
Transform* SkinnedMeshRenderer::DrawTransform() const { return rootBone ? rootBone.Get() : transform(); }
Bounds SkinnedMeshRenderer::localBounds() const {
    if (!sharedMesh) return {};
    // Expressed in the renderer's space although drawn at the root bone: map through both.
    Transform* t = DrawTransform();
    if (t == transform()) return sharedMesh->bounds();
    // Read from right to left: from the bone's space to the world, then into the renderer's.
    // Renderer::bounds applies the renderer's own matrix afterwards, which brings the box back to
    // where the mesh is drawn.
    Matrix4x4 m = transform()->worldToLocalMatrix() * t->localToWorldMatrix();
    return TransformBounds(sharedMesh->bounds(), m);
}

// Points that still fit keep their values, and a negative count empties the line.
void LineRenderer::SetPositionCount(int count) { _points.resize(std::max(count, 0)); }
void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Errorf("LineRenderer '{0}': position index {1} out of range of {2}", gameObject()->name, index,
                    positionCount());
        return;
    }
    _points[index] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
    return (index >= 0 && index < positionCount()) ? _points[index] : Vector3::zero();
}
std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return _points;
    std::vector<Vector3> out;
    out.reserve(_points.size());
    for (auto& p : _points) out.push_back(transform()->TransformPoint(p));
    return out;
}
Bounds LineRenderer::localBounds() const {
    if (_points.empty()) return {};
    // World-space points are brought into local space because Renderer::bounds will transform the
    // box out again. The box covers the points only, not the width of the line.
    auto local = [&](Vector3 p) { return useWorldSpace ? transform()->InverseTransformPoint(p) : p; };
    Bounds b(local(_points[0]), Vector3::zero());
    for (auto& p : _points) b.Encapsulate(local(p));
    return b;
}

// ---- particles

float ParticleSystem::Rand(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildren() const {
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

namespace {
// SelfAndChildren's systems in the same order, walked in place (a blast plays each time it goes off).
template <class F>
void EachInChildren(const SceneObject* o, F& apply) {
    // The active state is not tested, so systems on inactive objects are handled too. The
    // component and child lists are walked directly, so apply must not add or remove components or
    // children.
    for (auto& c : o->components())
        if (auto* p = ComponentCast::To<ParticleSystem>(c.get())) apply(p);
    for (Transform* child : o->transform()->children()) EachInChildren(child->gameObject(), apply);
}
}  // namespace

void ParticleSystem::ReserveParticles() {
    // What a steady emission keeps alive at once, plus a frame's rounding; a bigger burst grows it once.
    const float alive = std::max(rateOverTime, 0.0f) * std::max(startLifetime, 0.0001f);
    const size_t want = static_cast<size_t>(std::clamp(std::ceil(alive) + 2.0f, 0.0f, static_cast<float>(std::max(maxParticles, 0))));
    if (_particles.capacity() < want) _particles.reserve(want);
}

// A system that is still playing keeps its clock and its unpaid emission; only one that has come
// to rest starts again from zero.
void ParticleSystem::Play(bool withChildren) {
    auto apply = [](ParticleSystem* p) {
        if (!p->_playing) {
            p->_time = 0;
            p->_emitDebt = 0;
        }
        p->_playing = true;
        p->_emitting = true;
        p->ReserveParticles();
    };
    if (!withChildren) return apply(this);
    EachInChildren(gameObject(), apply);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    auto apply = [behavior](ParticleSystem* p) {
        p->_emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            p->_particles.clear();
            // Particles still alive keep _playing set, so that Simulate goes on moving them and
            // clears the flag once the last has expired. With none left there is nothing to wait
            // for.
            p->_playing = false;
        } else if (p->_particles.empty()) {
            p->_playing = false;
        }
    };
    if (!withChildren) return apply(this);
    EachInChildren(gameObject(), apply);
}

// Removes particles only; a system that is emitting goes on doing so.
void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        _particles.clear();
        return;
    }
    auto clear = [](ParticleSystem* p) { p->_particles.clear(); };
    EachInChildren(gameObject(), clear);
}

// Adds up to count particles at once and drops whatever would exceed maxParticles. Positions and
// velocities are stored in world space, so particles already out do not follow the object when it
// moves.
void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 dir, offset;
        bool placed = false;
        switch (shape) {
            case ParticleShape::Sphere: {
                // Points are drawn in a cube and those outside the unit ball thrown away, since
                // the cube's corners would otherwise draw extra directions. Points close to zero
                // are refused as they cannot be normalized.
                do dir = {Rand(-1, 1), Rand(-1, 1), Rand(-1, 1)};
                while (dir.sqrMagnitude() > 1 || dir.sqrMagnitude() < 1e-6f);
                dir = dir.normalized();
                offset = dir * Rand(0, shapeRadius);
                break;
            }
            case ParticleShape::Box:
                // shapeRadius is half the edge: a radius of 3 spreads the start from -3 to 3 on
                // each axis. All particles leave along the object's forward direction.
                offset = Vector3(Rand(-0.5f, 0.5f), Rand(-0.5f, 0.5f), Rand(-0.5f, 0.5f)) * (shapeRadius * 2);
                dir = Vector3::forward();
                break;
            case ParticleShape::Cone: {
                float a = Rand(0, 2 * Mathf::PI);
                // The tangent is the sideways speed per unit forward. At 30 degrees it reaches
                // about 0.577, and the direction (0.577, 0, 1) leans exactly 30 degrees. Offset
                // and direction share the angle a, so particles fan out from the axis without
                // crossing it.
                float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * Rand(0, 1);
                dir = Vector3(std::cos(a) * spread, std::sin(a) * spread, 1).normalized();
                offset = Vector3(std::cos(a), std::sin(a), 0) * Rand(0, shapeRadius);
                break;
            }
            case ParticleShape::SkinnedMeshRenderer: {
                auto* smr = shapeSkinnedMeshRenderer.Get();
                if (smr && smr->sharedMesh && smr->sharedMesh->vertexCount() > 0) {
                    // A random vertex of the body, leaving along its normal.
                    const Mesh& m = *smr->sharedMesh;
                    // The integer distribution includes both ends, hence the count less one.
                    const MeshVertex v = m.Vertex(static_cast<size_t>(std::uniform_int_distribution<int>(0, m.vertexCount() - 1)(_rng)));
                    Transform* dt = smr->DrawTransform();
                    p.position = dt->TransformPoint(v.position);
                    p.velocity = dt->TransformDirection(v.normal) * startSpeed;
                    // These values are already in world space, so the shared step after the switch
                    // must not apply the origin and rotation again.
                    placed = true;
                    break;
                }
                // Without a usable mesh the particle starts at the object's origin and leaves
                // along its up direction.
                dir = Vector3::up();
                break;
            }
        }
        if (!placed) {
            p.position = origin + rot * offset;
            p.velocity = rot * dir * startSpeed;
        }
        p.color = startColor;
        p.size = startSize;
        // The floor keeps the lifetime above zero, and both fields start equal so that their ratio
        // tells how much life is left.
        p.startLifetime = p.remainingLifetime = std::max(startLifetime, 0.0001f);
        _particles.push_back(p);
    }
    if (count > 0 && !_playing) {
        // Emitting by hand shows the particles without starting the emission.
        _playing = true;
        _emitting = false;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!_playing) return;
    if (_emitting) {
        _time += dt;
        // Whole particles are emitted and the fraction is carried over. At a rate of 10 and steps
        // of 0.016 each step adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
        // Without the carry, such a system would emit nothing.
        _emitDebt += rateOverTime * dt;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= n;
        // Emission comes before the loop below, so new particles already move and age in the step
        // that creates them.
        Emit(n);
        if (!loop && _time >= duration) _emitting = false;
    }
    const Vector3 g = Vector3(0, -9.81f, 0) * gravityModifier;
    for (auto& p : _particles) {
        // Velocity changes before position, so a particle at rest with gravityModifier 1 and a
        // step of 0.1 reaches -0.981 and drops 0.0981 in that same step.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.remainingLifetime -= dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    // The system counts as playing until its last particle has expired, which may be well after
    // duration.
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Awake() {
    // Distinct but repeatable streams per system.
    _rng.seed(static_cast<uint32_t>(InstanceId() * 2654435761u));
}
void ParticleSystem::Update() { Simulate(Time::deltaTime()); }
// Played at Start, not on creation, so that settings written right after creating it count.
void ParticleSystem::Start() {
    _startRan = true;
    // Children are left out because each system among them has its own Start and its own
    // playOnAwake.
    if (playOnAwake && !_playing) Play(false);
}
void ParticleSystem::OnEnable() {
    ParticleSystems().Add(this);
    // Before Start has run, the choice is left to Start; this branch restarts a system that is
    // enabled again later.
    if (_startRan && playOnAwake && !_playing) Play(false);
}
void ParticleSystem::OnDisable() { ParticleSystems().Remove(this); }
std::vector<ParticleSystem*> ParticleSystem::All() { return ParticleSystems().Live(); }

// ---- halos

std::vector<Halo*> Halo::All() { return Halos().Live(); }
void Halo::OnEnable() { Halos().Add(this); }
void Halo::OnDisable() { Halos().Remove(this); }

// ---- see-through quads

void BuildBlendedQuads(const Camera& camera, std::vector<BlendedQuad>& out) {
    // The caller's vector is refilled rather than replaced, so its capacity can serve again on the
    // next frame.
    out.clear();
    const Transform* view = camera.transform();
    const Vector3 eye = view->position(), forward = view->forward(), right = view->right(), up = view->up();
    // A layer stands for one bit of the mask: layer 5 tests the value 32. The & 31 keeps the shift
    // within the width of the mask.
    auto seen = [&](SceneComponent* c) { return (camera.cullingMask & (1 << (c->gameObject()->layer & 31))) != 0; };
    // Depth is measured along the view direction and is not the distance to the eye, so points on
    // a plane facing the camera are all equally deep.
    auto depthOf = [&](Vector3 p) { return Vector3::Dot(p - eye, forward); };
    auto facing = [&](Vector3 at, float half, Color color, BlendedQuad::Look look) {
        const float depth = depthOf(at);
        if (depth + half < 0) return;  // wholly behind the eye
        out.push_back({{at - right * half - up * half, at + right * half - up * half, at + right * half + up * half,
                        at - right * half + up * half},
                       {color, color},
                       look,
                       depth});
    };

    Renderers().ForEach([&](Renderer* r) {
        auto* line = dynamic_cast<LineRenderer*>(r);
        if (!line || line->forceRenderingOff || line->shadowCastingMode == ShadowCastingMode::ShadowsOnly || !seen(line))
            return;
        const auto& points = line->positions();
        if (points.size() < 2) return;
        // An open line of 4 points has 3 segments; a loop has 4, and the modulo in point takes
        // index 4 back to 0. Two points are not closed, as that would draw the same segment twice.
        const size_t segments = line->loop && points.size() > 2 ? points.size() : points.size() - 1;
        auto point = [&](size_t i) {
            const Vector3& p = points[i % points.size()];
            return line->useWorldSpace ? p : line->transform()->TransformPoint(p);
        };
        // Goes through the renderer's property blocks, so a colour set there tints the line ahead
        // of the material's own.
        const Color tint = line->sharedMaterial() ? line->ResolveColor(Shader::ColorId()) : Color::white();
        const float last = static_cast<float>(segments);
        for (size_t i = 0; i < segments; ++i) {
            const Vector3 a = point(i), b = point(i + 1);
            // Width and colour advance by segment number, not by length: in a line of 4 segments
            // the second runs from 0.25 to 0.5 however long it is.
            const float t0 = static_cast<float>(i) / last, t1 = static_cast<float>(i + 1) / last;
            const float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * line->widthMultiplier * 0.5f;
            const float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * line->widthMultiplier * 0.5f;
            // Broad side to the eye.
            const Vector3 side = Vector3::Cross(b - a, eye - a).normalized();
            out.push_back({{a - side * w0, a + side * w0, b + side * w1, b - side * w1},
                           {Color::Lerp(line->startColor, line->endColor, t0) * tint,
                            Color::Lerp(line->startColor, line->endColor, t1) * tint},
                           BlendedQuad::Look::Plain,
                           depthOf((a + b) * 0.5f)});
        }
    });
    ParticleSystems().ForEach([&](ParticleSystem* ps) {
        if (!seen(ps)) return;
        const Color tint = ps->material ? ps->material->color() : Color::white();
        for (const Particle& p : ps->particles()) {
            Color c = p.color * tint;
            // Fades out over the last fifth of its life.
            c.a *= Mathf::Clamp01(p.remainingLifetime / std::max(p.startLifetime * 0.2f, 1e-4f));
            facing(p.position, p.size * 0.5f, c, BlendedQuad::Look::Plain);
        }
    });
    Halos().ForEach([&](Halo* h) {
        // A halo's size is passed as the half extent, so size 2 covers 4 units, whereas a
        // particle's size is its full width.
        if (seen(h) && h->size > 0) facing(h->transform()->position(), h->size, h->color, BlendedQuad::Look::Glow);
    });
    // Farthest first, so that nearer quads blend over those behind them. The stable sort keeps
    // equal depths in the order they were gathered, which stops them from swapping places between
    // frames.
    std::stable_sort(out.begin(), out.end(), [](const BlendedQuad& a, const BlendedQuad& b) { return a.depth > b.depth; });
}

// ---- lights

std::vector<Light*> Light::All() { return Lights().Live(); }
// Takes the first enabled directional light in registration order, or null if there is none;
// disabling and enabling a light moves it to the back.
Light* Light::MainDirectional() {
    Light* found = nullptr;
    Lights().ForEach([&](Light* l) {
        if (!found && l->type == LightType::Directional) found = l;
    });
    return found;
}
void Light::OnEnable() { Lights().Add(this); }
void Light::OnDisable() { Lights().Remove(this); }

// ---- cameras

namespace {
Rect ClampedViewport(Rect r) {
    // Clamps the edges rather than the size, so a part hanging over the side is cut off: x = -0.25
    // with width 1 becomes 0 to 0.75. A negative size gives an empty rectangle instead of an
    // inverted one.
    float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
    float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
    return Rect::MinMaxRect(x0, y0, std::max(x1, x0), std::max(y1, y0));
}
}  // namespace

Rect Camera::pixelRect() const {
    float tw = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    float th = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    Rect v = ClampedViewport(rect);
    // At least one pixel remains even for an empty viewport, so aspect and ScreenToViewportPoint
    // do not divide by zero.
    float w = std::max(1.0f, std::round(v.width * tw));
    float h = std::max(1.0f, std::round(v.height * th));
    return {std::round(v.x * tw), std::round(v.y * th), w, h};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width / p.height;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // The object's scale is replaced by one, so that scaling a camera or its parents does not
    // stretch the picture.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}
Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    // A far plane at or before the near one is pushed just beyond it, since the depth terms divide
    // by f - n.
    const float n = nearClipPlane, f = std::max(farClipPlane, nearClipPlane + 1e-4f);
    glm::mat4 p(0.0f);  // column-major: p[column][row]
    if (orthographic) {
        // orthographicSize is half the visible height: 5 shows y from -5 to 5, and the width
        // follows from the aspect.
        float h = orthographicSize, w = h * aspect();
        p[0][0] = 1 / w;
        p[1][1] = 1 / h;
        p[2][2] = 2 / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
    } else {
        float t = 1 / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        p[0][0] = t / aspect();
        p[1][1] = t;
        // Depth maps to -1 at the near plane and 1 at the far one. With n = 1 and f = 3 the two
        // terms are 2 and -3: depth 1 gives (2 - 3) / 1 = -1, and depth 3 gives (6 - 3) / 3 = 1.
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2 * f * n / (f - n);
        p[2][3] = 1;  // w = depth in front of the camera
    }
    return p;
}

// The view centre is (0.5, 0.5), and z stays the distance along the view in world units. With a 90
// degree field and aspect 1, the camera-space point (1, 0, 2) lands at x = 0.75. Points behind a
// perspective camera come out mirrored with a negative z, so test z before using x and y.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return {(v.x / w + 1) * 0.5f, (v.y / h + 1) * 0.5f, v.z};
    }
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Points on the camera plane have no projection; keep them finite.
    float z = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
    float nx = v.x / (z * t * aspect());
    float ny = v.y / (z * t);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    // Includes the viewport's own offset, so with a camera on the right half of a 1920 pixel
    // target, x = 0 lands at 960.
    Rect p = pixelRect();
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// The inverse of WorldToViewportPoint, with z as depth along the view: (0.75, 0.5, 2) leads back
// to camera-space (1, 0, 2) in the same setting. In perspective a z of 0 collapses to the camera's
// position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    Vector3 local;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        local = {nx * w, ny * h, z};
    } else {
        float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        local = {nx * t * aspect() * z, ny * t * z, z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    // The ray starts on the near plane, and the z passed in is ignored. A perspective ray takes
    // its direction from the eye through this point, so nearClipPlane must not be 0, or the two
    // would coincide.
    Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    return Ray(origin, origin - transform()->position());
}
Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// Walks the registry on each call and returns the first enabled camera with the tag in
// registration order, or null. Keep the result if it is needed often within a frame.
Camera* Camera::main() {
    Camera* found = nullptr;
    Cameras().ForEach([&](Camera* c) {
        if (!found && c->CompareTag("MainCamera")) found = c;
    });
    return found;
}
std::vector<Camera*> Camera::allCameras() {
    auto list = Cameras().Live();
    // Lowest depth first, with ties left in the order the cameras were enabled.
    std::stable_sort(list.begin(), list.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return list;
}
int Camera::allCamerasCount() {
    int n = 0;
    // Counts in place, which spares the list that allCameras would build and sort.
    Cameras().ForEach([&](Camera*) { ++n; });
    return n;
}
void Camera::OnEnable() { Cameras().Add(this); }
void Camera::OnDisable() { Cameras().Remove(this); }

// ---- image effects

ImageEffect::ImageEffect() : ImageEffect("Copy") {}
// The material is built from the member passName, as the parameter has been moved from by then.
// This needs passName to be declared before material in the class, because members are initialized
// in declaration order.
ImageEffect::ImageEffect(std::string pass) : passName(std::move(pass)), material(std::make_shared<Material>(passName)) {}

// The object uses the shared primitive mesh, so altering its sharedMesh in place would alter all
// objects of that shape. An empty name falls back to the mesh's, and no material is assigned here.
SceneObject* CreatePrimitiveObject(PrimitiveType type, const std::string& name, Transform* parent) {
    const auto& mesh = Mesh::Primitive(type);
    auto* o = SceneObject::Create(name.empty() ? mesh->name : name, parent);
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    o->AddComponent<MeshRenderer>();
    return o;
}
