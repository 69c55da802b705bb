#pragma once
// A full-screen grey filter on a camera; Power blends from the normal image (0) to grey (1).
#include "platform/render/Rendering.h"

class GreyScaleEffect : public ImageEffect {
public:
    GreyScaleEffect() : ImageEffect("Grayscale") {}
    float Power = 0;
    void Update() override { SetFloat("_Power", Power); }
};
