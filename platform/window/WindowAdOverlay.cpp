/*
 * Draws a full-screen card while the ads SDK reports an ad on show, and turns a tap on its button,
 * or the close key, into closing that ad. Format, placement and seconds left are asked of the SDK
 * on each call; only the enabled flag and a pending press are kept here. Drawing and hit tests
 * both take their rects from LayoutFor with the current Screen size, so the touch area matches the
 * drawn button.
 */
#include "platform/window/WindowAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/sdk/AdsSdk.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace {
struct OverlayState {
    bool enabled = false;
    int pressId = 0;
    bool pressed = false;  // a press began on the close button
};
OverlayState& S() {
    static OverlayState s;
    return s;
}

bool Rewarded() { return AdsSdk::ShowingFormat() == AdsSdk::Format::Rewarded; }

// Shared end of the tap and key paths. It checks again that closing is allowed, since the button
// is drawn and takes presses even while locked.
void Close() {
    if (!WindowAdOverlay::Active() || !WindowAdOverlay::CloseAvailable()) return;
    if (Rewarded() && AdsSdk::ShowingSecondsLeft() > 0)
        Log::Info("Ad overlay: closed before the end, no reward");
    AdsSdk::CloseCurrentAd();
}
}  // namespace

void WindowAdOverlay::Enable() {
    S() = {};
    S().enabled = true;
    AdsSdk::SetDefaultShowOutcome(AdsSdk::ShowOutcome::Manual);
}
bool WindowAdOverlay::Enabled() { return S().enabled; }
void WindowAdOverlay::Disable() { S() = {}; }

// Depends on the SDK's showing unit alone, not on the enabled flag.
bool WindowAdOverlay::Active() { return !AdsSdk::ShowingUnit().empty(); }

WindowAdOverlay::Layout WindowAdOverlay::LayoutFor(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1)), h = static_cast<float>(std::max(screenHeight, 1));
    Layout l;
    l.shade = {0, 0, w, h};
    // The smaller limit wins, so the card fits wide and tall screens: 1920x1080 gives cw =
    // min(1728, 1188) = 1188 and ch = min(864, 736.56) = 736.56.
    const float cw = std::min(w * 0.9f, h * 1.1f), ch = std::min(h * 0.8f, cw * 0.62f);
    l.card = {(w - cw) * 0.5f, (h - ch) * 0.5f, cw, ch};
    const float pad = ch * 0.07f, row = ch * 0.16f;
    l.title = {l.card.x + pad, l.card.yMax() - pad - row, cw - 2 * pad, row};
    l.info = {l.card.x + pad, l.title.y - row, cw - 2 * pad, row};
    l.countdown = {l.card.x + pad, l.info.y - row, cw - 2 * pad, row};
    const float bw = cw * 0.42f, bh = ch * 0.17f;
    l.closeButton = {l.card.center().x - bw * 0.5f, l.card.y + pad, bw, bh};
    return l;
}

std::string WindowAdOverlay::InfoText() {
    std::string type = Rewarded() ? "Rewarded video" : "Interstitial";
    std::string placement = AdsSdk::ShowingPlacement();
    return type + " - placement: " + (placement.empty() ? std::string("(none)") : placement);
}

std::string WindowAdOverlay::CountdownText() {
    // Rounded up, so 0.2 s left still reads "1 s" and the final text waits until the time has run
    // out.
    const int left = static_cast<int>(std::ceil(AdsSdk::ShowingSecondsLeft()));
    if (left <= 0) return Rewarded() ? "Reward earned" : "You may close the ad";
    return (Rewarded() ? "Reward in " : "Close in ") + std::to_string(left) + " s";
}

// A rewarded ad can be closed at any time, early at the cost of the reward; an interstitial only
// once its countdown ends.
bool WindowAdOverlay::CloseAvailable() { return Rewarded() || AdsSdk::ShowingSecondsLeft() <= 0; }

std::string WindowAdOverlay::CloseText() {
    if (!CloseAvailable()) return "Close (locked)";
    if (Rewarded() && AdsSdk::ShowingSecondsLeft() > 0) return "Close (no reward)";
    return "Close";
}

void WindowAdOverlay::Draw(UiDrawList& list) {
    if (!Active()) return;
    const Layout l = LayoutFor(Screen::width(), Screen::height());
    const int titleSize = std::clamp(static_cast<int>(l.title.height * 0.6f), 8, 120);
    const int textSize = std::clamp(static_cast<int>(l.info.height * 0.42f), 8, 96);
    list.AddQuad(l.shade, Color(0, 0, 0, 0.88f));
    list.AddQuad(l.card, Color(0.93f, 0.93f, 0.95f, 1));
    list.AddText(TitleText(), l.title, titleSize, Color(0.1f, 0.1f, 0.12f, 1));
    list.AddText(InfoText(), l.info, textSize, Color(0.2f, 0.2f, 0.25f, 1));
    list.AddText(CountdownText(), l.countdown, textSize, Color(0.2f, 0.2f, 0.25f, 1));
    const bool open = CloseAvailable();
    list.AddQuad(l.closeButton, open ? Color(0.8f, 0.22f, 0.2f, 1) : Color(0.55f, 0.55f, 0.58f, 1));
    list.AddText(CloseText(), l.closeButton, textSize, Color::white());
}

void WindowAdOverlay::PointerDown(int id, Vector2 position) {
    if (!Active()) return;
    const Layout l = LayoutFor(Screen::width(), Screen::height());
    if (l.closeButton.Contains(position)) {
        S().pressed = true;
        S().pressId = id;
    }
}

void WindowAdOverlay::PointerUp(int id, Vector2 position) {
    const bool wasPressed = S().pressed && S().pressId == id;
    // Cleared before the checks below, so a release elsewhere, or after the ad has gone, also ends
    // the press. Another pointer's release leaves it pending.
    if (S().pressId == id) S().pressed = false;
    if (!wasPressed || !Active()) return;
    const Layout l = LayoutFor(Screen::width(), Screen::height());
    if (l.closeButton.Contains(position)) Close();
}

void WindowAdOverlay::CloseKey() { Close(); }
