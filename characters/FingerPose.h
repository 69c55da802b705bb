#pragma once
// A posed hand skeleton: on a weapon's grip, or a hand's default pose.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class FingerPose : public SceneComponent {
public:
    // Whether hands take this pose. The live poses that are on are counted, so that while none is (the game's
    // usual case) a hand's per-frame step returns before it reads its target.
    class Switch {
    public:
        Switch() = default;
        Switch(const Switch&) = delete;
        Switch& operator=(const Switch&) = delete;
        ~Switch() { *this = false; }
        Switch& operator=(bool on) {
            if (on != _on) s_on += on ? 1 : -1;
            _on = on;
            return *this;
        }
        operator bool() const { return _on; }

    private:
        bool _on = false;
    };
    Switch Active;
    static bool AnyActive() { return s_on > 0; }
    Ref<Transform> HandHolder;
    std::vector<Ref<Transform>> PalmBones, Thumb, Index, Middle, Ring, Pinky;

    // Fills the bone arrays by name from the descendants ("palm.01.L", "thumb.02.R", ...).
    void FillBlenderBonesL() { FillBones(*this, transform(), "L"); }
    void FillBlenderBonesR() { FillBones(*this, transform(), "R"); }

    template <class Hand>
    static void FillBones(Hand& hand, Transform* root, const std::string& side) {
        auto fill = [&](std::vector<Ref<Transform>>& bones, const char* format, int count) {
            bones.clear();
            for (int i = 1; i <= count; ++i) bones.push_back(FindDescendant(root, fmt_name(format, i) + side));
        };
        fill(hand.PalmBones, "palm.0{0}.", 4);
        fill(hand.Thumb, "thumb.0{0}.", 3);
        fill(hand.Index, "f_index.0{0}.", 3);
        fill(hand.Middle, "f_middle.0{0}.", 3);
        fill(hand.Ring, "f_ring.0{0}.", 3);
        fill(hand.Pinky, "f_pinky.0{0}.", 3);
    }
    static Transform* FindDescendant(Transform* root, const std::string& name);
    static std::string fmt_name(const char* format, int i);

private:
    static inline int s_on = 0;  // live poses with Active on
};
