#pragma once
// A parameter name hashed once, for code that writes or reads it every frame: the by-name calls of the
// animator hash the name on every call. Keep one as a static; a missing or mistyped parameter warns by
// its name as the by-name calls do.
#include <string>
#include <utility>

#include "platform/animation/Animation.h"

struct AnimatorParameter {
    explicit AnimatorParameter(std::string parameterName)
        : name(std::move(parameterName)), id(Animator::StringToHash(name)) {}
    std::string name;
    int id;

    void SetBool(Animator& a, bool value) const { a.SetBool(id, value, &name); }
    bool GetBool(const Animator& a) const { return a.GetBool(id, &name); }
    void SetInteger(Animator& a, int value) const { a.SetInteger(id, value, &name); }
    void SetFloat(Animator& a, float value) const { a.SetFloat(id, value, &name); }
    float GetFloat(const Animator& a) const { return a.GetFloat(id, &name); }
    void SetTrigger(Animator& a) const { a.SetTrigger(id, &name); }
};
