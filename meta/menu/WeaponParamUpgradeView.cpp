/*
 * Draws one parameter row: name, value, gain of the next step and a strip of step markers. SetData
 * stores the parameter pointer and rebuilds the strip, then UpdateView fills in texts and colours.
 * Selecting or deselecting the row runs UpdateView again, because the gain and the highlighted
 * marker depend on the selection. The parameter isn't owned here, so it must outlive its use by
 * the row.
 */
#include "meta/menu/WeaponParamUpgradeView.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Scene.h"

void WeaponParamUpgradeView::Awake() {
    if (SelectableObject* s = SelectableItem.Get()) {
        s->SelectEvent.AddListener(this, [this] {
            if (SceneObject* f = SelectFrame.Get()) f->SetActive(true);
            UpdateView();
        });
        s->DeselectEvent.AddListener(this, [this] {
            if (SceneObject* f = SelectFrame.Get()) f->SetActive(false);
            UpdateView();
        });
    }
    // ProgressItem is only a pattern for the markers' size, anchors and position, so it is itself
    // kept hidden.
    if (Image* p = ProgressItem.Get()) p->gameObject()->SetActive(false);
}

void WeaponParamUpgradeView::SetData(const std::string& name, UpgradeableParameter* parameter) {
    ParameterNameView = name;
    // Kept as a pointer, so a later UpdateView shows the level changed by an upgrade without
    // another SetData.
    Parameter = parameter;
    // Loops over a copy of the child list, so that destroying a child can't disturb the iteration.
    // The pattern is spared, as the new markers are measured from it.
    if (RectTransform* root = ProgressRoot.Get())
        for (Transform* child : std::vector<Transform*>(root->transform()->children()))
            if (!ProgressItem || child != ProgressItem->transform()) Destroy(child->gameObject());
    _progressItems.clear();
    Image* templ = ProgressItem.Get();
    RectTransform* root = ProgressRoot.Get();
    for (int i = 0; templ && root && i < upgradeSteps(); ++i) {
        RectTransform* marker = RectTransform::Create("Step" + std::to_string(i), root->transform());
        const RectTransform* t = templ->rectTransform();
        marker->SetAnchors(t->anchorMin(), t->anchorMax());
        marker->SetSizeDelta(t->sizeDelta());
        // Markers run to the right with a gap of 6: for a pattern 20 wide the offsets are 0, 26
        // and 52.
        marker->SetAnchoredPosition(t->anchoredPosition() + Vector2{static_cast<float>(i) * (t->sizeDelta().x + 6), 0});
        auto* img = marker->gameObject()->AddComponent<Image>();
        img->raycastTarget = false;
        _progressItems.emplace_back(img);
    }
    UpdateView();
}

// Hides binary rounding noise: 0.1 + 0.2 prints as "0.3000" and is cut to "0.3". For 2 the zeros
// go first and then the bare point, giving "2". A tiny negative such as -0.00001 shrinks to "-0",
// which is returned as "0".
std::string WeaponParamUpgradeView::FormatDelta(double delta) {
    // Four decimals, halves to even, then no trailing zeros.
    double scaled = delta * 10000.0;
    double rounded = std::nearbyint(scaled);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded / 10000.0);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void WeaponParamUpgradeView::UpdateView() {
    UpgradeableParameter* p = Parameter;
    if (!p || p->Items.empty()) return;
    const bool selected = SelectableItem && SelectableItem->IsSelected();
    if (Text* t = NameView.Get()) t->SetText(ParameterNameView);
    double current = 0, next = 0;
    std::string currentText = "0";
    if (p->ValueType == UpgradeableParameter::ValueTypes::Int) {
        current = p->GetValueI(0);
        next = p->GetNextUpgrade().ValueI;
        currentText = std::to_string(p->GetValueI(0));
    } else if (p->ValueType == UpgradeableParameter::ValueTypes::Float) {
        current = p->GetValueF(0);
        next = p->GetNextUpgrade().ValueF;
        currentText = FormatDelta(current);
    }
    if (Text* t = ValueView.Get()) t->SetText(currentText);
    if (Text* t = ValueDeltaView.Get())
        t->SetText(p->CanUpgrade() && selected ? "+" + FormatDelta(next - current) : std::string());
    for (size_t i = 0; i < _progressItems.size(); ++i) {
        Image* img = _progressItems[i].Get();
        if (!img) continue;
        const int step = static_cast<int>(i);
        // Index is the step already reached, so it counts as open. With Index 1 and four markers,
        // 0 and 1 get OpenColor, 2 and 3 CloseColor; if the row is selected and can be upgraded,
        // marker 2 turns to UpgradeColor.
        img->color = step > p->Index ? CloseColor : OpenColor;
        if (selected && p->CanUpgrade() && step == p->Index + 1) img->color = UpgradeColor;
    }
}
