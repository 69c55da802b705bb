/*
 * Turns the screen's safe area into anchors, and lets a nested rect extend back over the margin
 * that was cut off. The fitter recomputes only when the safe area changes, while the nested
 * component reads the fitter's latest anchors each frame.
 */
#include "frame/ui/SafeAreaFitter.h"

#include "platform/core/Screen.h"

void SafeAreaFitter::UpdateArea() {
    _safeArea = Screen::safeArea();
    const float w = float(Screen::width()), h = float(Screen::height());
    // Avoids dividing by zero; the previous anchors stay.
    if (w <= 0 || h <= 0) return;
    Vector2 lower = IgnoreDown ? Vector2{_safeArea.x, 0} : _safeArea.min();
    Vector2 upper = IgnoreUp ? Vector2{_safeArea.x + _safeArea.width, h} : _safeArea.max();
    _anchorMin = {lower.x / w, lower.y / h};
    _anchorMax = {upper.x / w, upper.y / h};
    if (TargetRect) TargetRect->SetAnchors(_anchorMin, _anchorMax);
}

void SafeAreaFitter::Update() {
    Rect now = Screen::safeArea();
    if (now.x != _safeArea.x || now.y != _safeArea.y || now.width != _safeArea.width || now.height != _safeArea.height)
        UpdateArea();
}

void IgnoreSafeAreaOffset::Start() {
    _safeArea = GetComponentInParent<SafeAreaFitter>(true);
    if (TargetRect) {
        // Read once, so Update always offsets from these values and the margin never accumulates.
        _originalMin = TargetRect->anchorMin();
        _originalMax = TargetRect->anchorMax();
    }
}

void IgnoreSafeAreaOffset::Update() {
    if (!TargetRect || !_safeArea) return;
    Vector2 mn = TargetRect->anchorMin(), mx = TargetRect->anchorMax();
    // With an original minimum of 0 and a fitter minimum of 0.05 this gives -0.05, below the
    // parent's edge. The top mirrors it: 1 and 0.95 give 1.05.
    if (IgnoreDown) mn.y = _originalMin.y - _safeArea->AnchorMin().y;
    if (IgnoreUp) mx.y = _originalMax.y - (_safeArea->AnchorMax().y - _originalMax.y);
    if (mn != TargetRect->anchorMin() || mx != TargetRect->anchorMax()) TargetRect->SetAnchors(mn, mx);
}
