#pragma once

namespace Vorn::UISystem {

// The four phases a screen goes through.
class IViewEvents {
public:
    virtual ~IViewEvents() = default;
    virtual void Showing() = 0;
    virtual void Showed() = 0;
    virtual void Hiding() = 0;
    virtual void Hided() = 0;
};

}  // namespace Vorn::UISystem
