#pragma once
// The armor bar over an enemy: a filled world-space image showing the armor left.
#include "platform/core/Object.h"

class SimpleBot;
class BotHealth;
class Image;

class ArmorBotView : public SceneComponent {
public:
    Ref<SimpleBot> Target;
    Ref<BotHealth> TargetHealth;
    Ref<Image> ProgressView;

    void Start() override;

private:
    void Refresh();
    Ref<SimpleBot> _bot;
    Ref<BotHealth> _health;
};
