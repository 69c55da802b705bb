// The menu autoplay's visit to the achievements tab: it reads every row, claims each one that can be
// claimed and checks that its row shows it taken.
#include "app/MenuAutoplay.h"
#include "platform/core/Object.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace AutoplayUi;

namespace {
std::string State(Transform* row) {
    if (Shown(row->Find("RewardButton"))) return "can be claimed";
    if (Shown(row->Find("RewardTaken"))) return "claimed";
    return "not open";
}
}  // namespace

void MenuAutoplay::ClaimAchievementStep() {
    Transform* list = Find("AchievementsTab", "AchievementsRoot");
    if (!list || list->childCount() == 0) {
        Tap(Find("TabBar", "AchievementsTabButton"), "tapping the achievements tab");
        _frames = 0;
        return;
    }
    if (!_claimed.empty()) {
        for (Transform* row : list->children())
            if (Shown(row) && TextOf(row->Find("Info")) == _claimed) {
                Say("achievement " + _claimed + " is " + State(row) + "; Money now " + TextOf(Find("TopBar", "Money")) +
                    ", Gold " + TextOf(Find("TopBar", "Gold")));
                break;
            }
        // The next open one, if any.
        _claimed.clear();
        _achievementsListed = false;
        _frames = 0;
        return;
    }
    if (!_achievementsListed)
        for (Transform* row : list->children())
            if (Shown(row))
                Say("achievement: " + TextOf(row->Find("Info")) + " " + TextOf(row->Find("Value")) + ", " + State(row));
    _achievementsListed = true;
    for (Transform* row : list->children()) {
        if (!Shown(row) || !Shown(row->Find("RewardButton"))) continue;
        const std::string info = TextOf(row->Find("Info"));
        // What the row lists is said once, when the tap goes in (a popup over the tab may hold it back).
        if (Tap(row->Find("RewardButton"), "claiming the achievement " + info)) {
            if (Transform* rewards = row->Find("Rewards"))
                for (Transform* cell : rewards->children())
                    if (Shown(cell)) Say("achievement reward: " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count")));
            _claimed = info;
            _frames = 0;
        }
        return;
    }
    Say("no achievement to claim");
    Next(Stage::VisitBase);
}
