#pragma once
// Ties a helmet to a soldier: the dead soldier keeps an unbroken helmet on, a hit helmet jerks the head.
#include "platform/core/Object.h"

class SimpleBot;
class Helmet;

class HelmetSimpleBot : public SceneComponent {
public:
    Ref<SimpleBot> Bot;
    Ref<::Helmet> Helmet;
    int HitAnimationType = 1;

    void Awake() override;
};
