// The service layer's debug panel and its draggable handle, in development builds only. Two views: the
// ads (test ads by placement, live availability, the integration check) and the settings.
#ifdef RIDGELINE_DEV_TOOLS
#include <functional>

#include "content/templates/MenuWidgets.h"
#include "platform/core/Os.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "services/debug/AvailabilityLabel.h"
#include "services/debug/DebugWidget.h"
#include "services/debug/DevelopmentBuild.h"
#include "services/debug/OrvantisDebugPanel.h"
#include "services/debug/SettingsDebugInfo.h"
#include "services/debug/ToggleButton.h"
#include "services/Orvantis.h"

using namespace OrvantisSDK;

namespace {
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size) {
    Text* t = MenuWidgets::FillLabel(name, parent, text, size);
    t->rectTransform()->SetAnchoredPosition({0, 0});  // centred on a parent of any pivot (the handle's is its corner)
    return t;
}

// Anchors and pivot both sit at the parent's top left corner, so a position counts right from it
// in x and down from it in negative y: {20, -100} is 20 in from the left and 100 below the top.
RectTransform* Box(const std::string& name, Transform* parent, Vector2 position, Vector2 size, Color color) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0, 1});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    r->gameObject()->AddComponent<Image>()->color = color;
    return r;
}

// The text serves as both object name and caption. The listener is registered under `owner`, which
// is the panel in all the calls here.
Button* PanelButton(const std::string& text, Transform* parent, Vector2 position, std::function<void()> action, Object* owner) {
    RectTransform* r = Box(text, parent, position, {300, 60}, Color(0.3f, 0.32f, 0.36f, 1));
    auto* b = r->gameObject()->AddComponent<Button>();
    b->onClick.AddListener(owner, std::move(action));
    Label("Label", r->transform(), text, 24);
    return b;
}

SceneObject* BuildPanel(Transform* parent) {
    CreationBatch batch;
    RectTransform* root = RectTransform::Create("OrvantisDebugPanel", parent);
    // Above the handle's canvas at 1090, so the open panel is drawn over it.
    root->gameObject()->AddComponent<Canvas>()->sortingOrder = 1100;
    root->gameObject()->AddComponent<DevelopmentBuild>();
    auto* panel = root->gameObject()->AddComponent<OrvantisDebugPanel>();
    // The button actions capture this reference and not the raw pointer. Each tests it before
    // calling the panel, so a click does nothing once the reference is empty.
    Ref<OrvantisDebugPanel> p = panel;
    RectTransform* back = Box("Background", root->transform(), {20, -20}, {700, 680}, Color(0.1f, 0.11f, 0.13f, 0.95f));
    Transform* b = back->transform();

    // The view numbers follow the order of Panels, filled at the end of the build: 0 for the ads,
    // 1 for the settings. Change the two together.
    PanelButton("Ads", b, {20, -20}, [p] { if (p) p->OpenView(0); }, panel);
    PanelButton("Settings", b, {380, -20}, [p] { if (p) p->OpenView(1); }, panel);

    RectTransform* ads = RectTransform::Create("AdsView", b);
    // Stretched over the whole background with no size added, so positions inside the view count
    // from the same corner as the background's own. The rows therefore start at -100 to clear the
    // view buttons, which end at -80.
    ads->SetAnchors({0, 0}, {1, 1});
    ads->SetSizeDelta({0, 0});
    Transform* a = ads->transform();
    PanelButton("Show interstitial", a, {20, -100}, [p] { if (p) p->ShowInterstitial(); }, panel);
    PanelButton("Show rewarded", a, {20, -170}, [p] { if (p) p->ShowRewarded(); }, panel);
    PanelButton("Display banner", a, {20, -240}, [p] { if (p) p->DisplayBanner(); }, panel);
    PanelButton("Hide banner", a, {20, -310}, [p] { if (p) p->HideBanner(); }, panel);
    PanelButton("Validate integration", a, {20, -380}, [p] { if (p) p->ValidateIntegration(); }, panel);
    // The labels stand level with the left column's first three buttons. Each step of 70 is a
    // height of 60 and a gap of 10, giving -100, -170 and -240.
    float y = -100;
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner}) {
        RectTransform* row = Box("Availability" + ToString(type), a, {380, y}, {300, 60}, Color(0.5f, 0.5f, 0.5f, 1));
        auto* label = row->gameObject()->AddComponent<AvailabilityLabel>();
        label->Background = row->gameObject()->GetComponent<Image>();
        label->Label = Label("Label", row->transform(), "unknown", 24);
        // Kept with its ad type so the panel can tell which placement a label belongs to. Grey and
        // "unknown" are what it shows until it is updated.
        panel->AvailabilityLabels.push_back({type, label});
        y -= 70;
    }
    // The next free row after three labels: -100 - 3 * 70 = -310.
    RectTransform* toggleRect = Box("AutoUpdate", a, {380, -310}, {300, 60}, Color::green());
    auto* toggle = toggleRect->gameObject()->AddComponent<ToggleButton>();
    toggle->Image = toggleRect->gameObject()->GetComponent<Image>();
    Ref<ToggleButton> t = toggle;
    toggleRect->gameObject()->AddComponent<Button>()->onClick.AddListener(toggle, [t] { if (t) t->Switch(); });
    Label("Label", toggleRect->transform(), "Auto update", 24);
    panel->AutoUpdateToggle = toggle;

    RectTransform* settings = RectTransform::Create("SettingsView", b);
    settings->SetAnchors({0, 0}, {1, 1});
    // Insets of 20 at the sides and 100 above and below leave 660 by 480 of the 700 by 680
    // background, clear of the view buttons above and the bottom buttons at -590.
    settings->SetOffsetMin({20, 100});
    settings->SetOffsetMax({-20, -100});
    auto* info = settings->gameObject()->AddComponent<SettingsDebugInfo>();
    info->Label = Label("Text", settings->transform(), "", 20);
    info->Label->alignment = TextAnchor::UpperLeft;

    // A fully transparent box that only gives the text its place. It hangs on the background, not
    // on a view, so it stays visible whichever view is open, as do the two buttons below.
    RectTransform* versions = Box("Versions", b, {20, -460}, {660, 80}, Color(0, 0, 0, 0));
    Label("Versions", versions->transform(), "Version\n" + Os::AppVersion() + "   Orvantis SDK\n" + Orvantis::SDK_VERSION, 20);
    PanelButton("Reset saves", b, {20, -590}, [p] { if (p) p->ResetSaves(); }, panel);
    PanelButton("Close", b, {380, -590}, [p] { if (p) p->Close(); }, panel);

    panel->Panels = {ads->gameObject(), settings->gameObject()};
    // The panel starts on the ads view; only the settings need hiding.
    settings->gameObject()->SetActive(false);
    return root->gameObject();
}

SceneObject* BuildWidget(Transform* parent) {
    CreationBatch batch;
    RectTransform* root = RectTransform::Create("OrvantisDebugWidget", parent);
    root->gameObject()->AddComponent<Canvas>()->sortingOrder = 1090;
    root->gameObject()->AddComponent<DevelopmentBuild>();
    RectTransform* handle = Box("Handle", root->transform(), {0, 0}, {90, 90}, Color(0.9f, 0.5f, 0.1f, 0.8f));
    // Replaces the top left anchor and pivot that Box has set, so this must come after it. The
    // default position below then counts from the bottom left corner: 20 right and 200 up.
    handle->SetAnchors({0, 0}, {0, 0});
    handle->SetPivot({0, 0});
    Label("Label", handle->transform(), "SDK", 24);
    auto* widget = handle->gameObject()->AddComponent<DebugWidget>();
    widget->DraggableRect = handle;
    widget->DefaultPosition = {20, 200};
    return root->gameObject();
}

const TemplateRegistration s_panel("OrvantisDebugPanel", "c2a7d6e0-debug-panel", BuildPanel);
const TemplateRegistration s_widget("OrvantisDebugWidget", "c2a7d6e1-debug-widget", BuildWidget);
}  // namespace
#endif
