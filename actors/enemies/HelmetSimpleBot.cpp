/*
 * Subscribes to the soldier's death and the helmet's hits, and passes each on to the other side.
 */
#include "actors/enemies/HelmetSimpleBot.h"

#include "actors/enemies/Helmet.h"
#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"

void HelmetSimpleBot::Awake() {
    SimpleBot* bot = Bot.Get();
    ::Helmet* helmet = Helmet.Get();
    if (bot && helmet) {
        // A Ref is captured instead of the raw pointer, since the helmet can be destroyed before
        // the soldier dies.
        Ref<::Helmet> h = helmet;
        bot->DeadEvent.AddListener(this, [h](DamageData) {
            if (h) h->RemovePhysics();
        });
    }
    if (helmet) {
        helmet->OnHit.AddListener(this, [this] {
            SimpleBot* b = Bot.Get();
            Humanoid* hub = b ? b->Controlled.Get() : nullptr;
            if (hub && hub->Animation) hub->Animation->OnHit(HitAnimationType);
        });
    }
}
