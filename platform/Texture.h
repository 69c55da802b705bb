#pragma once
// What UI images and render targets have in common: a pixel size. Render textures derive from it.
#include "platform/Object.h"

class Texture : public Object {
public:
    ~Texture() override = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// A plain texture of a known size (pixels are loaded by the drawing backend from `file`).
class Texture2D : public Texture {
public:
    Texture2D(int w, int h, std::string source = {}) : _w(w), _h(h), file(std::move(source)) {}
    int width() const override { return _w; }
    int height() const override { return _h; }

private:
    int _w, _h;

public:
    std::string file;
};
