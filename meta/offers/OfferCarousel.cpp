/*
 * Lends the hub's open buttons to two alternating screens. A routine that runs while the component
 * is enabled picks the next button, hangs it in the screen not used last, and gives the previous
 * one back to the hub half a second later. Disabling stops the routine and returns the buttons
 * still held.
 */
#include "meta/offers/OfferCarousel.h"

#include "meta/offers/OffersHub.h"
#include "platform/core/Time.h"

void SpecialOfferCarousel::OnEnable() { _routine = StartRoutine(CarouselIE()); }

void SpecialOfferCarousel::OnDisable() {
    StopRoutine(_routine);
    if (SpecialOffersHub::Instance()) {
        SpecialOffersHub::ReturnOpenButton(_selectedOfferButton.Get());
        SpecialOffersHub::ReturnOpenButton(_prevOfferButton.Get());
        _selectedOfferButton.Reset();
        _prevOfferButton.Reset();
    }
}

Routine SpecialOfferCarousel::CarouselIE() {
    co_await Wait::NextFrame();
    co_await Wait::NextFrame();
    co_await Wait::Seconds(StartDelay);
    for (;;) {
        const auto buttons = SpecialOffersHub::OpenButtonsList();
        if (buttons.empty()) {
            co_await Wait::NextFrame();
            continue;
        }
        // Wraps past the end: with three buttons, index 2 goes to 0. The list is fetched afresh
        // each round, so an index left over from a longer list also falls back to 0.
        _index = _index + 1 >= static_cast<int>(buttons.size()) ? 0 : _index + 1;
        TimeOfferOpenButton* button = buttons[static_cast<size_t>(_index)];
        // A lone button keeps coming up at index 0 and is skipped frame by frame until another one
        // joins.
        if (!button || button == _selectedOfferButton.Get()) {
            co_await Wait::NextFrame();
            continue;
        }
        _prevOfferButton = _selectedOfferButton;
        _selectedOfferButton = button;
        auto* screen = (_screenFlag ? ContentScreen0 : ContentScreen1).Get();
        _screenFlag = !_screenFlag;
        if (screen) {
            button->transform()->SetParent(screen->transform(), false);
            button->transform()->SetLocalPosition({0, 0, 0});
            screen->Show();
        }
        co_await Wait::Seconds(0.5f);
        SpecialOffersHub::ReturnOpenButton(_prevOfferButton.Get());
        // Each slide waits its own full period.
        float left = SlidePeriod;
        while (left > 0 && _selectedOfferButton) {
            left -= Time::deltaTime();
            co_await Wait::NextFrame();
        }
    }
}
