#pragma once
// Small currency icons flying from where currency was collected to its counter on screen, one after
// another, each with a sound. Only the picture: the collector adds the currency itself.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class ObjectTemplate;
class RectTransform;

class FlyCurrencyController : public SceneComponent {
public:
    Ref<RectTransform> FlyArea;  // a screen-space layer: positions under it are screen pixels
    float FlyTime = 0.5f;
    Curve FlyCurve = Curve::Linear(0, 0, 1, 1);
    Ref<RectTransform> BlueprintView;
    const ObjectTemplate* BlueprintFlyTemplate = nullptr;
    AssetRef<AudioClip> BlueprintSound;

    void Fly(Vector3 fromPoint, Vector3 toPoint, const ObjectTemplate* flyTemplate, AudioClip* sound);
    void FlyStack(Transform* fromWorldPoint, Transform* toPoint, const ObjectTemplate* flyTemplate, int count, float delay,
                  AudioClip* sound);
    // Icons in the air now.
    int Flying() const { return _flying; }

private:
    Routine FlyIE(Vector3 from, Vector3 to, const ObjectTemplate* flyTemplate, AudioClip* sound);
    Routine StackIE(Ref<Transform> from, Ref<Transform> to, const ObjectTemplate* flyTemplate, int count, float delay,
                    Ref<AudioClip> sound);
    int _flying = 0;
};
