// The menu autoplay's visit to the achievements tab: it reads every row, claims the first one that can be
// claimed and checks that the row shows it taken.
#include <cstdio>

#include "app/MenuAutoplay.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

namespace {
void Say(const std::string& line) {
    std::printf("Autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

std::string TextOf(Transform* t) {
    auto* text = t ? t->gameObject()->GetComponentInChildren<Text>() : nullptr;
    return text ? text->text : std::string();
}

// The shown object of that name under the shown root of that name.
Transform* Find(const std::string& rootName, const std::string& name) {
    for (SceneObject* root : AllSceneObjects())
        if (root->name == rootName && root->activeInHierarchy())
            if (Transform* t = root->transform()->FindDeep(name); Shown(t)) return t;
    return nullptr;
}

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
        Next(Stage::OpenMap);
        return;
    }
    for (Transform* row : list->children())
        if (Shown(row))
            Say("achievement: " + TextOf(row->Find("Info")) + " " + TextOf(row->Find("Value")) + ", " + State(row));
    for (Transform* row : list->children()) {
        if (!Shown(row) || !Shown(row->Find("RewardButton"))) continue;
        const std::string info = TextOf(row->Find("Info"));
        if (Transform* rewards = row->Find("Rewards"))
            for (Transform* cell : rewards->children())
                if (Shown(cell)) Say("achievement reward: " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count")));
        if (Tap(row->Find("RewardButton"), "claiming the achievement " + info)) {
            _claimed = info;
            _frames = 0;
        }
        return;
    }
    Say("no achievement to claim");
    Next(Stage::OpenMap);
}
