#pragma once
// The simulated full-screen ad of the window build: a modal card above every canvas that names the ad type
// and placement, counts down, and has a close button (closing a rewarded video early skips the reward; an
// interstitial's close is locked until its countdown ends). While it shows, the window's pointers and keys
// go to it and not to the game. Headless runs never enable it: the SDK's script drives the shows there.
#include <string>

#include "platform/core/Math.h"
#include "platform/window/UiDrawList.h"

class WindowAdOverlay {
public:
    // Window build: every full-screen show waits for the player (AdsSdk's Manual outcome) unless a script
    // queued another outcome. Call after Engine::Init (engine shutdown resets the SDK).
    static void Enable();
    static bool Enabled();
    static void Disable();

    // An ad is on screen (whatever drives it).
    static bool Active();

    struct Layout {
        Rect shade, card, title, info, countdown, closeButton;
    };
    static Layout LayoutFor(int screenWidth, int screenHeight);

    // The texts the card shows now.
    static std::string TitleText() { return "Advertisement (simulated)"; }
    static std::string InfoText();
    static std::string CountdownText();
    static std::string CloseText();
    // False while an interstitial's close is still locked.
    static bool CloseAvailable();

    // Appends the card when an ad is on screen.
    static void Draw(UiDrawList& list);

    // A pointer of the window, in screen pixels: a press and release on the close button closes the ad.
    static void PointerDown(int id, Vector2 position);
    static void PointerUp(int id, Vector2 position);
    // Escape works as the close button.
    static void CloseKey();
};
