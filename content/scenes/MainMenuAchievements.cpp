/*
 * Builds the achievements tab in code: a transparent viewport with a scrolling column, an
 * AchievementsScreen that gets the row template and the column to work with, and a red dot on the
 * tab's button. The dot is switched by a PPNotification under the listener's badge key. Showing
 * the tab marks that notification as viewed. The analytics component goes on the menu root rather
 * than on the tab.
 */
#include "content/scenes/MainMenuAchievements.h"

#include "content/templates/AchievementCells.h"
#include "content/templates/MenuWidgets.h"
#include "frame/ui/UIScreenView.h"
#include "meta/achievements/AchievementsListener.h"
#include "meta/achievements/AchievementsScreen.h"
#include "meta/menu/PPNotification.h"
#include "platform/core/Scene.h"
#include "services/analytics/AchievementsAnalyticsSystem.h"

using namespace MenuWidgets;

void BuildAchievementsTab(Vorn::UISystem::UIScreenView* tab, Transform* tabButton, Transform* menuRoot) {
    Transform* t = tab->transform();
    // The rows scroll when the list outgrows the tab.
    RectTransform* viewport = Inset("AchievementsView", t, {60, 10, 60, 10});
    // Draws nothing, but gives the viewport a graphic, so that drags between the rows have
    // something to land on.
    viewport->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RectTransform* list = RectTransform::Create("AchievementsRoot", viewport->transform());
    list->SetAnchors({0, 1}, {1, 1});
    list->SetPivot({0.5f, 1});
    // Height starts at zero: the fitter below sets it from the rows, and the top pivot makes the
    // list grow downwards.
    list->SetSizeDelta({0, 0});
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->childAlignment = TextAnchor::UpperCenter;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->spacing = 12;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = list;
    scroll->viewport = viewport;

    auto* screen = tab->gameObject()->AddComponent<Achievements::AchievementsScreen>();
    screen->AchievementProgressViewTemplate = TemplateRegistry::Find(AchievementCells::Row);
    screen->AchievementsRoot = list;

    // The tab's badge: lit when an achievement opens, put out when the player looks.
    RectTransform* dot = Box("Badge", tabButton, {1, 1}, {-22, -18}, {26, 26}, &Accent);
    dot->GetComponent<Image>()->color = Color(0.9f, 0.2f, 0.15f, 1);
    // The dot overlaps the tab's button and must not take its taps.
    dot->GetComponent<Image>()->raycastTarget = false;
    auto* badge = tabButton->gameObject()->AddComponent<PPNotification>();
    badge->PPKey = Achievements::AchievementsListener::BadgeKey;
    badge->Target = dot->gameObject();
    // Bound to the badge and holding a Ref, so a destroyed badge is skipped.
    tab->ShowingEvent.AddListener(badge, [b = Ref<PPNotification>(badge)] { if (b) b->Viewed(); });

    menuRoot->gameObject()->AddComponent<AchievementsAnalyticsSystem>();
}
