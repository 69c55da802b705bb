#pragma once
// Rotates the open buttons of postponed offers through two slots of the menu, one every SlidePeriod
// seconds; a single button is shown once and kept.
#include "frame/ui/UIScreenView.h"
#include "meta/offers/TimeOfferOpenButton.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class SpecialOfferCarousel : public SceneComponent {
public:
    float StartDelay = 0.5f;
    float SlidePeriod = 5;
    Ref<Vorn::UISystem::UIScreenView> ContentScreen0, ContentScreen1;

    TimeOfferOpenButton* SelectedOfferButton() const { return _selectedOfferButton.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CarouselIE();
    int _index = -1;
    bool _screenFlag = false;
    Ref<TimeOfferOpenButton> _selectedOfferButton, _prevOfferButton;
    RoutineHandle _routine;
};
