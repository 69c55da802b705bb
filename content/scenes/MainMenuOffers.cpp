#include "content/scenes/MainMenuOffers.h"

#include "content/templates/MenuWidgets.h"
#include "content/templates/OfferPopups.h"
#include "frame/GameStateEnablers.h"
#include "frame/NetworkClock.h"
#include "frame/ui/UIScreenController.h"
#include "meta/offers/PerLevelOfferController.h"
#include "meta/offers/OfferCarousel.h"
#include "meta/offers/OffersHub.h"
#include "meta/offers/TimeOfferController.h"
#include "platform/core/Scene.h"

using namespace MenuWidgets;

namespace {
// The offers start once the player is past the first mission and has played on (the first visits to the
// menu are left to its lessons).
constexpr int kOffersFromLevel = 5;
}  // namespace

void PlaceMenuOffers(Transform* canvas) {
    SceneObject* root = SceneObject::Create("Offers");
    auto* clock = SceneObject::Create("NetworkClock", root->transform())->AddComponent<NetworkClock>();

    // Open buttons wait in a hidden holder; the carousel lends them to its two slots in the top right corner
    // under the top bar, clear of the map's level panel and the store's page tabs.
    RectTransform* holder = Box("OfferButtons", canvas, {1, 1}, {-170, -185}, {260, 100});
    holder->gameObject()->SetActive(false);
    auto* hub = root->AddComponent<SpecialOffersHub>();
    hub->OpenButtonsRoot = holder;

    RectTransform* slots = Box("OffersCarousel", canvas, {1, 1}, {-170, -185}, {260, 100});
    slots->gameObject()->AddComponent<Vorn::UISystem::UIScreenController>();
    auto* carousel = slots->gameObject()->AddComponent<SpecialOfferCarousel>();
    carousel->ContentScreen0 = Screen("Slot0", slots->transform());
    carousel->ContentScreen1 = Screen("Slot1", slots->transform());

    auto* perLevel = SceneObject::Create("AidKitOffer", root->transform())->AddComponent<PerLevel_SpecialOfferController>();
    perLevel->Key = "ShowPreLevel_AID";
    perLevel->ShowOnLevels = {kOffersFromLevel, kOffersFromLevel + 3};
    perLevel->Popup = TemplateRegistry::Find(OfferPopups::AidKitVideo);

    SceneObject* dealObject = SceneObject::Create("WeaponDeal", root->transform());
    auto* deal = dealObject->AddComponent<TimeOfferController>();
    deal->Key = "TimeOffer_Famas";
    deal->Clock = clock;
    deal->Duration = 6 * 3600;
    // A player without network time still meets the deal; its six hours start with the first network time.
    deal->OfferWithoutNetworkTime = true;
    deal->Popup = TemplateRegistry::Find(OfferPopups::WeaponDeal);
    deal->OpenButtonTemplate = TemplateRegistry::Find(OfferPopups::OpenButton);
    auto* start = dealObject->AddComponent<CallWhenLevelIndex>();
    start->LevelIndex = kOffersFromLevel;
    start->AndNextLevels = true;
    start->Event.AddListener(deal, [d = Ref<TimeOfferController>(deal)] { if (d) d->TryActive(); });
}
