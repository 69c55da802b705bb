// The achievements tab's row (description, progress, reward cells, the claim button and its two other
// states) and the small reward cell inside it.
#include "content/templates/AchievementCells.h"

#include "content/templates/MenuWidgets.h"
#include "frame/ui/ProgressView.h"
#include "meta/achievements/AchievementProgressView.h"
#include "meta/rewards/RewardItemView.h"

using namespace MenuWidgets;

namespace {
const Color kRow{0.16f, 0.19f, 0.23f, 0.95f};
const Color kTrack{0.3f, 0.3f, 0.33f, 1};
const Color kOff{0.35f, 0.35f, 0.38f, 1};
const Color kIcon{1, 1, 1, 1};
const Color kGreen{0.3f, 0.8f, 0.3f, 1};

constexpr float kRowWidth = 1760, kRowHeight = 124;

SceneObject* Row(Transform* parent) {
    RectTransform* r = RectTransform::Create("AchievementRow", parent);
    r->SetSizeDelta({kRowWidth, kRowHeight});
    r->gameObject()->AddComponent<Image>()->color = kRow;
    // The size is given twice: a layout group above the row reads the preferred size, while the
    // size delta holds where no group sets it.
    auto* size = r->gameObject()->AddComponent<LayoutElement>();
    size->SetPreferredWidth(kRowWidth);
    size->SetPreferredHeight(kRowHeight);
    auto* row = r->gameObject()->AddComponent<Achievements::AchievementProgressView>();
    Transform* t = r->transform();

    // Offsets are to a part's centre from its anchor: the track at 330, 600 wide, spans 30 to 630,
    // and the rewards at 1170, 440 wide, span 950 to 1390.
    row->InfoView = Label("Info", t, {0, 0.5f}, {330, 14}, "", 32, {600, 50}, TextAnchor::MiddleLeft);
    row->ValueView = Label("Value", t, {0, 0.5f}, {800, -30}, "", 28, {160, 40}, TextAnchor::MiddleLeft);
    RectTransform* track = Box("Progress", t, {0, 0.5f}, {330, -30}, {600, 18}, &kTrack);
    // Decoration takes no touches, so a press or drag that starts on it goes to what lies behind.
    track->GetComponent<Image>()->raycastTarget = false;
    RectTransform* fill = Fill("Fill", track->transform());
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->color = Accent;
    fillImage->raycastTarget = false;
    auto* progress = track->gameObject()->AddComponent<ProgressView>();
    progress->Content = track;
    progress->Bar = fill;
    row->Progress = progress;

    RectTransform* rewards = Box("Rewards", t, {0, 0.5f}, {1170, 0}, {440, 110});
    auto* line = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    line->childAlignment = TextAnchor::MiddleLeft;
    line->childForceExpandWidth = false;
    // The group places the cells but leaves their size alone, so each keeps its 130 by 100. With
    // the spacing of 16, three cells take 3 * 130 + 2 * 16 = 422 of the 440; a fourth would need
    // 568 and run over.
    line->childControlWidth = false;
    line->childControlHeight = false;
    line->spacing = 16;
    row->RewardsRoot = rewards;
    // Found when a row is built, by which time the table at the end has registered both templates,
    // whatever their order in it.
    row->RewardItemViewTemplate = TemplateRegistry::Find(AchievementCells::Reward);

    row->RewardButton = TextButton("RewardButton", t, {1, 0.5f}, {-140, 0}, {220, 84}, "领取", Accent, 34);
    Ref<Achievements::AchievementProgressView> self = row;
    row->RewardButton->onClick.AddListener(row, [self] { if (self) self->GetReawrds(); });
    // This button, the claim button and the taken label share one spot and size. None is hidden
    // here, so the view has to show one at a time.
    Button* off = TextButton("RewardOffButton", t, {1, 0.5f}, {-140, 0}, {220, 84}, "未完成", kOff, 30);
    off->interactable = false;
    row->RewardOffButton = off;
    row->RewardTaken = Label("RewardTaken", t, {1, 0.5f}, {-140, 0}, "已领取", 32, {220, 84})->gameObject();

    RectTransform* bar = Box("DownBar", t, {0.5f, 0}, {0, 4}, {kRowWidth, 8}, &kIcon);
    bar->GetComponent<Image>()->raycastTarget = false;
    row->DownBar = bar->GetComponent<Image>();
    // The bar is built white; the view is handed the grey and the green to colour it with.
    row->NormalColor = kTrack;
    row->OpenedColor = kGreen;
    return r->gameObject();
}

SceneObject* RewardCell(Transform* parent) {
    RectTransform* r = RectTransform::Create("RewardCell", parent);
    // The cell must bring its own size, since the row's layout group does not set one.
    r->SetSizeDelta({130, 100});
    auto* view = r->gameObject()->AddComponent<RewardItemView>();
    view->IconView = Box("Icon", r->transform(), {0.5f, 1}, {0, -30}, {52, 52}, &kIcon)->GetComponent<Image>();
    view->IconView->raycastTarget = false;
    view->NameView = Label("Name", r->transform(), {0.5f, 0}, {0, 34}, "", 22, {130, 30});
    view->CountView = Label("Count", r->transform(), {0.5f, 0}, {0, 10}, "", 24, {130, 30});
    return r->gameObject();
}

const TemplateRegistration s_cells[] = {
    {AchievementCells::Reward, "4e7b2d90-1a5c-4f3e-9b68-2c0d8a6e5f11", &RewardCell},
    {AchievementCells::Row, "4e7b2d90-1a5c-4f3e-9b68-2c0d8a6e5f12", &Row},
};
}  // namespace
