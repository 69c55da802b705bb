/*
 * Walks the home base one stage at a time, acting only on controls it finds on the screen. Each
 * frame the finger finishes its own work first, then the current stage looks, taps or waits.
 * Next() moves on and clears the frame count, so every stage gets its own settling pause and its
 * own time limit. The visit ends in Done, from which only Revisit() starts it again.
 */
#include "app/BaseAutoplay.h"


#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace AutoplayUi;

namespace {
constexpr int kSettleFrames = 30;
// Must stay above kWaitForBlueprintsFrames, or the visit would be given up before an empty room's
// wait is over.
constexpr int kGiveUpFrames = 2400;
// Past one blueprint's time (30 s) from the room's start, so a room filling by running time has one.
constexpr int kWaitForBlueprintsFrames = 2100;

int Counter(const char* name) { return Number(TextOf(Find("TopBar", name))); }
}  // namespace

// A finished visit stays finished here; one cut short starts again from the play tab. _roomSeen is
// kept either way.
void BaseAutoplay::Reset() {
    _finger.Lift();
    if (_stage != Stage::Done) Next(Stage::OpenBase);
}

void BaseAutoplay::Revisit() {
    _finger.Lift();
    Next(Stage::OpenBase);
}

bool BaseAutoplay::Step() {
    // Frames the finger is busy are not counted in _frames, so the pause below runs from the end
    // of its work.
    if (_finger.Step()) return true;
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
                _finger.Tap(Find("TabBar", "PlayTabButton"), "tapping the play tab (" + TextOf(Find("TabBar", "PlayTabButton")) + ")");
                // Starts the pause again, so the tab has 30 frames to switch before it is looked
                // for or tapped once more.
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
            // A tap that was not accepted leaves the stage at Build, and the next frame reads the
            // money and tries again.
            if (_finger.Tap(build, "building the research room: " + TextOf(build) + " (have " + std::to_string(_moneyBefore) + " Money)"))
                Next(Stage::Built);
            break;
        }
        case Stage::Built:
            // Both signs are needed: the unlock button gone and the room's panel shown. Until then
            // the stage waits, up to kGiveUpFrames.
            if (!Find("BaseScreen", "Unlock_ResearchModule") && Find("BaseScreen", "ResearchPanel")) {
                Say("research room built; Money now " + std::to_string(Counter("Money")));
                Next(Stage::Collect);
            }
            break;
        case Stage::Collect: {
            Transform* claim = Find("ResearchPanel", "ClaimButton");
            if (!claim) break;
            // The room pays for network time (without it, for the game's running time): the first time it
            // is seen, give it a while. Coming back later, an empty room is left for next time.
            const bool empty = Number(TextOf(Find("ResearchPanel", "Count"))) <= 0;
            if (empty && _roomSeen) {
                Say("base: the research room has nothing to collect yet");
                Next(Stage::Done);
                return false;
            }
            // A room with blueprints is claimed at once; an empty one holds the stage until frame
            // 2100, then is claimed as it stands.
            if (empty && _frames < kWaitForBlueprintsFrames) break;
            _roomSeen = true;
            _blueprintsBefore = Counter("Blueprint");
            std::string line = "collecting the research room: " + TextOf(Find("ResearchPanel", "Count")) + " blueprints";
            if (Find("ResearchPanel", "NoNetwork")) line += " (no network time)";
            if (_finger.Tap(claim, line)) Next(Stage::Collected);
            break;
        }
        case Stage::Collected:
            // Reached after the settling pause, so the counters are read some 30 frames after the
            // claim and set against the number kept before it.
            Say("research room now " + TextOf(Find("ResearchPanel", "Count")) + "; Blueprint " +
                std::to_string(_blueprintsBefore) + " -> " + std::to_string(Counter("Blueprint")));
            Next(Stage::Done);
            return false;
        case Stage::Done:
            return false;
    }
    return true;
}
