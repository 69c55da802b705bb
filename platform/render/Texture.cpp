/*
 * Keeps a texture's pixels in memory as four bytes each, bottom row first. Load starts from a 0 x
 * 0 texture, and LoadPixels gives it the file's size and data. SetPixel allocates the buffer when
 * it is too small.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <cmath>

#include "platform/core/Log.h"

namespace {
// Clamping first keeps the cast from wrapping; 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

void Texture2D::Allocate(Color fill) {
    pixels.assign(static_cast<size_t>(std::max(_w, 0)) * std::max(_h, 0) * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = ToByte(fill.r);
        pixels[i + 1] = ToByte(fill.g);
        pixels[i + 2] = ToByte(fill.b);
        pixels[i + 3] = ToByte(fill.a);
    }
    MarkChanged();
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    if (pixels.size() < static_cast<size_t>(_w) * _h * 4) Allocate(Color::clear());
    // In a texture 8 wide, (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
    uint8_t* p = &pixels[(static_cast<size_t>(y) * _w + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Outside coordinates read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture2D::GetPixel(int x, int y) const {
    if (_w <= 0 || _h <= 0 || pixels.size() < static_cast<size_t>(_w) * _h * 4) return Color::clear();
    x = Mathf::Clamp(x, 0, _w - 1);
    y = Mathf::Clamp(y, 0, _h - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * _w + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::LoadPixels() {
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // bottom row first, like the screen
    // Forcing 4 channels makes the copy size below hold for any source format; failure leaves the
    // old size and pixels.
    unsigned char* data = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Errorf("Texture '{0}' could not be read", file);
        return false;
    }
    _w = w;
    _h = h;
    pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    MarkChanged();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
    auto t = std::make_shared<Texture2D>(0, 0, path);
    t->name = path;
    if (!t->LoadPixels()) return nullptr;
    return t;
}
