#pragma once
// A shared list of whole numbers for scenes.
#include <vector>

#include "platform/core/Assets.h"

class IntArraySO : public DataAsset {
public:
    std::vector<int> Items;
    void Read(const Json& json) override;
};
