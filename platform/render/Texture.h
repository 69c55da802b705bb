#pragma once
// What UI images and render targets have in common: a pixel size. Render textures derive from it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Texture : public Object {
public:
    ~Texture() override = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Bumped whenever the pixels change, so the drawing backend knows when to upload again.
    uint64_t version() const { return _version; }
    void MarkChanged() { ++_version; }

private:
    uint64_t _version = 1;
};

// A plain texture of a known size (pixels are loaded by the drawing backend from `file`).
class Texture2D : public Texture {
public:
    Texture2D(int w, int h, std::string source = {}) : _w(w), _h(h), file(std::move(source)) {}
    int width() const override { return _w; }
    int height() const override { return _h; }

    // RGBA8, bottom row first. Empty until filled or loaded; the backend then reads `file` on first use.
    std::vector<uint8_t> pixels;
    void Allocate(Color fill = Color::white());
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;  // clamped to the edges; clear when there are no pixels
    void Apply() { MarkChanged(); }
    // Reads `file` (a path) into pixels; false with a log line when it cannot be read.
    bool LoadPixels();
    // A PNG (or other stb-readable) file; null with a log line when it cannot be read.
    static std::shared_ptr<Texture2D> Load(const std::string& path);

private:
    int _w, _h;

public:
    std::string file;
};
