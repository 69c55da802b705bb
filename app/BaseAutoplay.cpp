#include "app/BaseAutoplay.h"

#include <cstdio>

#include "app/MenuAutoplay.h"
#include "platform/core/Object.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace {
constexpr int kFinger = 4;
constexpr int kSettleFrames = 30;
constexpr int kGiveUpFrames = 1800;
constexpr int kWaitForBlueprintsFrames = 1500;

void Say(const std::string& line) {
    std::printf("Autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

Transform* Find(const std::string& rootName, const std::string& name) {
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        Transform* t = root->transform()->FindDeep(name);
        if (Shown(t)) return t;
    }
    return nullptr;
}

std::string TextOf(Transform* t) {
    if (!t) return {};
    auto* text = t->gameObject()->GetComponent<Text>();
    if (!text) text = t->gameObject()->GetComponentInChildren<Text>();
    return text ? text->text : std::string();
}

int Number(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return -1;
    }
}

int Counter(const char* name) { return Number(TextOf(Find("TopBar", name))); }
}  // namespace

void BaseAutoplay::Reset() {
    if (_down) Input::SimulatePointerUp(kFinger, _at);
    _down = false;
    if (_stage != Stage::Done) Next(Stage::OpenBase);
}

bool BaseAutoplay::Tap(Transform* control, const std::string& say) {
    Vector2 at;
    if (!MenuAutoplay::TapPoint(control, at)) return false;
    if (!say.empty()) Say(say);
    Input::SimulatePointerDown(kFinger, at);
    _down = true;
    _at = at;
    return true;
}

bool BaseAutoplay::Step() {
    if (_down) {
        Input::SimulatePointerUp(kFinger, _at);
        _down = false;
        return true;
    }
    if (_stage == Stage::Done) return false;
    if (++_frames < kSettleFrames) return true;
    if (_frames > kGiveUpFrames) {
        Say("base: gave up waiting at step " + std::to_string(static_cast<int>(_stage)));
        Next(Stage::Done);
        return false;
    }
    switch (_stage) {
        case Stage::OpenBase:
            if (Find("PlayTab", "BaseScreen")) {
                Next(Stage::Look);
            } else {
                Tap(Find("TabBar", "PlayTabButton"), "tapping the play tab (" + TextOf(Find("TabBar", "PlayTabButton")) + ")");
                _frames = 0;
            }
            break;
        case Stage::Look:
            if (Find("BaseScreen", "BaseLocked")) {
                Say("base: locked (" + TextOf(Find("BaseLocked", "Hint")) + ")");
                Next(Stage::Done);
            } else {
                Say("base: open; the inhabitants walk about");
                Next(Stage::Build);
            }
            break;
        case Stage::Build: {
            Transform* build = Find("BaseScreen", "Unlock_ResearchModule");
            if (!build) {
                Say("base: the research room stands");
                Next(Stage::Collect);
                break;
            }
            _moneyBefore = Counter("Money");
            if (Tap(build, "building the research room: " + TextOf(build) + " (have " + std::to_string(_moneyBefore) + " Money)"))
                Next(Stage::Built);
            break;
        }
        case Stage::Built:
            if (!Find("BaseScreen", "Unlock_ResearchModule") && Find("BaseScreen", "ResearchPanel")) {
                Say("research room built; Money now " + std::to_string(Counter("Money")));
                Next(Stage::Collect);
            }
            break;
        case Stage::Collect: {
            Transform* claim = Find("ResearchPanel", "ClaimButton");
            if (!claim) break;
            // The room pays for network time: give it a while for its first blueprints (none come offline).
            if (Number(TextOf(Find("ResearchPanel", "Count"))) <= 0 && _frames < kWaitForBlueprintsFrames) break;
            _blueprintsBefore = Counter("Blueprint");
            std::string line = "collecting the research room: " + TextOf(Find("ResearchPanel", "Count")) + " blueprints";
            if (Find("ResearchPanel", "NoNetwork")) line += " (no network time)";
            if (Tap(claim, line)) Next(Stage::Collected);
            break;
        }
        case Stage::Collected:
            Say("research room now " + TextOf(Find("ResearchPanel", "Count")) + "; Blueprint " +
                std::to_string(_blueprintsBefore) + " -> " + std::to_string(Counter("Blueprint")));
            Next(Stage::Done);
            return false;
        case Stage::Done:
            return false;
    }
    return true;
}
