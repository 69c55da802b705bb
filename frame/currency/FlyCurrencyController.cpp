/*
 * Runs the icon flights as routines: FlyStack starts StackIE, which calls Fly once per icon and
 * waits between calls, and each Fly starts its own FlyIE. Flights therefore overlap when the delay
 * is shorter than FlyTime. The _flying count rises only once an icon exists and falls when its
 * flight ends.
 */
#include "frame/currency/FlyCurrencyController.h"

#include "frame/GlobalAudio.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

void FlyCurrencyController::Fly(Vector3 fromPoint, Vector3 toPoint, const ObjectTemplate* flyTemplate, AudioClip* sound) {
    StartRoutine(FlyIE(fromPoint, toPoint, flyTemplate, sound));
}

void FlyCurrencyController::FlyStack(Transform* fromWorldPoint, Transform* toPoint, const ObjectTemplate* flyTemplate,
                                     int count, float delay, AudioClip* sound) {
    if (count <= 0) return;
    StartRoutine(StackIE(fromWorldPoint, toPoint, flyTemplate, count, delay, sound));
}

Routine FlyCurrencyController::StackIE(Ref<Transform> from, Ref<Transform> to, const ObjectTemplate* flyTemplate, int count,
                                       float delay, Ref<AudioClip> sound) {
    for (int i = 0; i < count; ++i) {
        Camera* camera = Camera::main();
        // Tested again for each icon, because the objects can go away during the wait; losing one
        // ends the rest of the stack.
        if (!from || !to || !camera) {
            Log::Warning("Currency flight: no source, target or camera", gameObject());
            co_return;
        }
        // Taken again for each icon, so a moving camera moves the source.
        const Vector3 screen = camera->WorldToScreenPoint(from->position());
        // Depth is dropped because positions under FlyArea are screen pixels; the target's
        // position is used as it is, without projection.
        Fly({screen.x, screen.y, 0}, to->position(), flyTemplate, sound.Get());
        co_await Wait::Seconds(delay);
    }
}

Routine FlyCurrencyController::FlyIE(Vector3 from, Vector3 to, const ObjectTemplate* flyTemplate, AudioClip* sound) {
    if (!flyTemplate || !flyTemplate->IsValid() || !FlyArea) {
        Log::Warning("Currency flight: no icon or fly area", gameObject());
        co_return;
    }
    // Shifts the start by up to 50 pixels on each axis, so the icons of a stack do not all leave
    // from one spot.
    from.x += static_cast<float>(Random::Range(-50, 50));
    from.y += static_cast<float>(Random::Range(-50, 50));
    SceneObject* icon = Instantiate(*flyTemplate, FlyArea->transform());
    if (!icon) co_return;
    icon->SetActive(true);
    icon->transform()->SetPosition(from);
    if (GlobalAudio* audio = GlobalAudio::Instance.Get())
        if (AudioSource* source = audio->System.Get())
            if (sound) source->PlayOneShot(sound);
    ++_flying;
    // The icon may be destroyed elsewhere during the flight; the loop still runs to its end, so
    // _flying comes down again.
    Ref<SceneObject> iconRef = icon;
    float t = 0;
    for (;;) {
        // Tested before the step, so the icon is shown at its end point for a frame before it is
        // destroyed.
        const bool arrived = t >= 1;
        if (arrived) break;
        // With FlyTime 0.5 and a frame of 0.1 s, t grows by 0.2. A FlyTime of 0 or less jumps
        // straight to 1 and avoids the division.
        t = Mathf::MoveTowards(t, 1, FlyTime > 0 ? Time::deltaTime() / FlyTime : 1);
        const float c = Mathf::Clamp01(FlyCurve.Evaluate(t));
        if (iconRef) iconRef->transform()->SetPosition(from + (to - from) * c);
        co_await Wait::NextFrame();
    }
    --_flying;
    if (iconRef) Destroy(iconRef.Get());
}
