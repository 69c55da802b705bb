/*
 * Checks how a tab menu keeps its buttons, its controlled views and its selected index in step. A
 * click or a ShowTab call makes the menu turn the old tab off, close and open the views at the
 * matching indices, and then raise its select event; a shared log records that order. Another test
 * replaces the plain views with screens that belong to one screen controller.
 */
#include "frame/ui/TabMenuView.h"
#include "tests/frame/UiToolkitFixture.h"

namespace {

class TabMenuTest : public UiToolkitFixture {
protected:
    // A menu with `buttons` tabs and `views` controlled views, built before the menu's creation hook.
    TabMenuView* Menu(int buttons, int views, int startTab = -1) {
        auto* o = SceneObject::Create("Menu", root->transform());
        // Kept inactive while the lists fill, because the creation hook runs on activation and
        // needs them complete to open the start tab.
        o->SetActive(false);
        auto* menu = o->AddComponent<TabMenuView>();
        menu->StartTabIndex = startTab;
        for (int i = 0; i < buttons; ++i) {
            auto* b = SceneObject::Create("Tab" + std::to_string(i), o->transform())->AddComponent<TabMenuButton>();
            b->Active = SceneObject::Create("On", b->transform());
            b->Normal = SceneObject::Create("Off", b->transform());
            menu->ItemViews.emplace_back(b);
        }
        for (int i = 0; i < views; ++i) {
            auto* v = SceneObject::Create("View" + std::to_string(i), o->transform())->AddComponent<TabMenuControlledView>();
            v->ShowEvent.AddListener([this, i] { log.push_back("show" + std::to_string(i)); });
            v->CloseEvent.AddListener([this, i] { log.push_back("close" + std::to_string(i)); });
            menu->ControlledViews.emplace_back(v);
        }
        menu->SelectEvent.AddListener([this](int i) { log.push_back("select" + std::to_string(i)); });
        o->SetActive(true);
        return menu;
    }
    std::vector<std::string> log;
};

TEST_F(TabMenuTest, ClickingTheActiveTabAgainDeactivatesAndReactivatesIt) {
    TabMenuView* menu = Menu(3, 3, 1);
    TabMenuButton* b = menu->ItemViews[1].Get();
    EXPECT_TRUE(b->IsActive());
    EXPECT_TRUE(b->Active->activeSelf());
    EXPECT_FALSE(b->Normal->activeSelf());
    log.clear();
    b->DeactiveEvent.AddListener([this] { log.push_back("deactive"); });
    b->ActiveEvent.AddListener([this] { log.push_back("active"); });
    b->ChangeEvent.AddListener([this](bool on) { log.push_back(on ? "change:on" : "change:off"); });
    // Tab 1 is already on, so one click runs a full off-and-on cycle: view 1 closes, opens again,
    // and select1 comes last, once the new state is complete.
    b->Click();
    // The view listened first, so it hears each change before the later listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"deactive", "close1", "change:off", "active", "show1", "change:on", "select1"}));
    EXPECT_EQ(menu->SelectedIndex, 1);
}

TEST_F(TabMenuTest, OutOfRangeAndNegativeTabs) {
    LogCapture capture;
    TabMenuView* menu = Menu(3, 3, 0);
    log.clear();
    // Valid indices here are 0 to 2, so 5 logs an error and leaves both the selection and the
    // views as they were.
    menu->ShowTab(5);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tab 5 not exist"));
    EXPECT_EQ(menu->SelectedIndex, 0);
    EXPECT_TRUE(log.empty());
    // A negative index asks for no tab and is not an error: view 0 closes, no select event
    // follows, and the buttons end up inactive.
    menu->ShowTab(-1);
    EXPECT_EQ(menu->SelectedIndex, -1);
    EXPECT_EQ(log, (std::vector<std::string>{"close0"}));
    for (auto& b : menu->ItemViews) EXPECT_FALSE(b->IsActive());
}

TEST_F(TabMenuTest, AButtonWithoutAViewAndAnAddedTabStillWork) {
    TabMenuView* menu = Menu(3, 2);
    log.clear();
    // The menu has 3 buttons but 2 views, so index 2 has nothing to show and the click logs only
    // the selection.
    menu->ItemViews[2]->Click();
    EXPECT_EQ(menu->SelectedIndex, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"select2"}));
    auto* extra = SceneObject::Create("Extra", root->transform())->AddComponent<TabMenuButton>();
    menu->AddTab(extra);
    menu->AddTab(extra);  // listed once
    ASSERT_EQ(menu->ItemViews.size(), 4u);
    EXPECT_EQ(extra->Index(), 3);
    // AddTab must also have connected the button to the menu, or this click would not move the
    // selection from 2 to 3.
    extra->Click();
    EXPECT_EQ(menu->SelectedIndex, 3);
    EXPECT_FALSE(menu->ItemViews[2]->IsActive());
}

TEST_F(TabMenuTest, ScreenTabsShowTheirScreensInOneController) {
    using namespace Vorn::UISystem;
    auto* controllerObject = SceneObject::Create("Screens", root->transform());
    auto* controller = controllerObject->AddComponent<UIScreenController>();
    UIScreenView* a = MakeScreen(controllerObject->transform(), "A", AnimType::Immediate, 0);
    UIScreenView* b = MakeScreen(controllerObject->transform(), "B", AnimType::Immediate, 0);
    a->gameObject()->AddComponent<TabMenuControlledUIScreen>();
    b->gameObject()->AddComponent<TabMenuControlledUIScreen>();
    auto* o = SceneObject::Create("Menu", root->transform());
    o->SetActive(false);
    auto* menu = o->AddComponent<TabMenuView>();
    for (int i = 0; i < 2; ++i)
        menu->ItemViews.emplace_back(SceneObject::Create("Tab", o->transform())->AddComponent<TabMenuButton>());
    menu->ControlledViews = {a->GetComponent<TabMenuControlledView>(), b->GetComponent<TabMenuControlledView>()};
    menu->StartTabIndex = 0;
    o->SetActive(true);
    Engine::RunFrames(3);
    EXPECT_EQ(controller->ActiveView, a);
    EXPECT_EQ(a->VisibleState(), VisibleStateType::Showed);
    // Showing the view directly, without a click, must still carry back to the menu and move its
    // selection to 1.
    b->GetComponent<TabMenuControlledView>()->Show();
    Engine::RunFrames(3);
    EXPECT_EQ(controller->ActiveView, b);
    EXPECT_EQ(b->VisibleState(), VisibleStateType::Showed);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(menu->SelectedIndex, 1);
}

}  // namespace
