#include "app/MenuAutoplay.h"

#include <cstdio>

#include "app/AutoplayOffers.h"
#include "frame/LoadScreen.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace {
constexpr int kFinger = 3;
// Frames given to a screen change before the next look (transitions take a fraction of a second).
constexpr int kSettleFrames = 30;
// A step that cannot find what it looks for gives up after this long; the run then ends unfinished.
constexpr int kGiveUpFrames = 600;

void Say(const std::string& line) {
    std::printf("Autoplay: %s\n", line.c_str());
    std::fflush(stdout);
}

bool Shown(Transform* t) { return t && t->gameObject()->activeInHierarchy(); }

// The first shown object of that name under a shown root of that name.
Transform* Find(const std::string& rootName, const std::string& name) {
    for (SceneObject* root : AllSceneObjects()) {
        if (root->name != rootName || !root->activeInHierarchy()) continue;
        Transform* t = root->name == name ? root->transform() : root->transform()->FindDeep(name);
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

std::string TextAt(const std::string& root, const std::string& name) { return TextOf(Find(root, name)); }

int Number(const std::string& s) {
    try {
        return std::stoi(s);
    } catch (...) {
        return -1;
    }
}

bool IsUnder(SceneObject* object, SceneObject* root) {
    for (SceneObject* o = object; o; o = o->ParentObject())
        if (o == root) return true;
    return false;
}
}  // namespace

bool MenuAutoplay::TapPoint(Transform* control, Vector2& point) {
    if (!Shown(control)) return false;
    auto* rect = control->gameObject()->GetComponent<RectTransform>();
    auto* button = control->gameObject()->GetComponent<Selectable>();
    if (!rect || (button && !button->IsInteractable())) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    auto hits = EventSystem::current().RaycastAll(centre);
    if (hits.empty() || !IsUnder(hits.front().gameObject, control->gameObject())) return false;
    point = centre;
    return true;
}

void MenuAutoplay::Reset() {
    if (_down) Input::SimulatePointerUp(kFinger, _at);
    _down = false;
    _base.Reset();
    _tutorial.Reset();
    if (_stage != Stage::Done) Next(Stage::Settle);
}

bool MenuAutoplay::Tap(Transform* control, const std::string& say) {
    Vector2 at;
    if (!TapPoint(control, at)) return false;
    if (!say.empty()) Say(say);
    Input::SimulatePointerDown(kFinger, at);
    _down = true;
    _at = at;
    return true;
}

void MenuAutoplay::Step() {
    if (_down) {
        Input::SimulatePointerUp(kFinger, _at);
        _down = false;
        return;
    }
    // A guided step leads while it shows; the rest waits. A step that started the mission ends the visit.
    if (_stage != Stage::Done && _tutorial.Step()) {
        _frames = 0;
        return;
    }
    if (_stage != Stage::Done)
        if (LoadScreen* loader = FindObjectOfType<LoadScreen>(); loader && loader->IsLoading()) {
            Say("the menu is left for the next scene");
            Next(Stage::Done);
            return;
        }
    if (_stage == Stage::VisitBase) {
        if (!_base.Step()) Next(Stage::OpenMap);
        return;
    }
    ++_frames;
    if (_stage == Stage::Done || _frames < kSettleFrames) return;
    if (_frames > kGiveUpFrames) {
        Say("menu: gave up waiting at step " + std::to_string(static_cast<int>(_stage)));
        _stage = Stage::Done;
        return;
    }
    // A popup over the menu is answered first: a completed location pays its rewards.
    if (Transform* claim = Find("LocationCompletePopup", "ClaimButton")) {
        std::string line = "location complete: " + TextAt("LocationCompletePopup", "LocationName");
        const std::string next = TextAt("LocationCompletePopup", "NextName");
        if (!next.empty()) line += ", next: " + next;
        Say(line);
        if (Transform* rewards = Find("LocationCompletePopup", "Rewards"))
            for (Transform* cell : rewards->children())
                if (Shown(cell)) Say("location reward: " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count")));
        Tap(claim, "tapping Claim");
        _frames = 0;
        return;
    }
    std::string offer;
    if (Transform* close = ShownOfferCloseButton(offer)) {
        if (Tap(close, "declining the offer " + offer)) _frames = 0;
        return;
    }
    // An upgrade screen left open (by a guided step) is closed before the tabs are used.
    if (_stage != Stage::PickParam && _stage != Stage::PayUpgrade && _stage != Stage::CloseUpgrade)
        if (Transform* close = Find("RifleUpgrade", "CloseButton")) {
            if (Tap(close, "closing the upgrades")) _frames = 0;
            return;
        }
    const int money = Number(TextAt("TopBar", "Money"));
    switch (_stage) {
        case Stage::Settle:
            Say("menu: " + TextAt("TopBar", "Level") + ", Money " + TextAt("TopBar", "Money") + ", Gold " +
                TextAt("TopBar", "Gold") + ", Energy " + TextAt("TopBar", "Energy"));
            Next(Stage::OpenStore);
            break;
        case Stage::OpenStore:
            if (Tap(Find("TabBar", "StoreTabButton"), "tapping the store tab")) Next(Stage::Buy);
            break;
        case Stage::Buy: {
            Transform* store = Find("StoreTab", "Rifles");
            if (!store) break;
            Transform* content = store->Find("Content");
            if (!content) break;
            bool affordable = false;
            for (Transform* cell : content->children()) {
                Transform* buy = cell->Find("BuyButton");
                if (!Shown(cell) || !Shown(buy)) continue;
                const std::string name = TextOf(cell->Find("Name"));
                const int price = Number(TextOf(buy));
                if (price < 0 || price > money) continue;
                affordable = true;
                if (Tap(buy, "buying " + name + " for " + std::to_string(price) + " Money (have " + std::to_string(money) + ")")) {
                    _gun = name;
                    Next(Stage::ClosePreview);
                    return;
                }
                break;
            }
            // Everything affordable is owned (the guided steps bought and upgraded the gun).
            if (!affordable && _frames > 3 * kSettleFrames) {
                Say("store: nothing new to buy");
                Next(Stage::OpenEquipment);
            }
            break;
        }
        case Stage::ClosePreview:
            if (Transform* close = Find("WeaponPreviewPopup", "CloseButton")) {
                Say("paid; Money now " + TextAt("TopBar", "Money") + "; preview shows " + TextAt("WeaponPreviewPopup", "Name"));
                if (Tap(close, "closing the preview")) Next(Stage::OpenUpgrade);
            }
            break;
        case Stage::OpenUpgrade: {
            Transform* content = Find("StoreTab", "Rifles");
            content = content ? content->Find("Content") : nullptr;
            if (!content) break;
            for (Transform* cell : content->children())
                if (Shown(cell) && TextOf(cell->Find("Name")) == _gun) {
                    if (Tap(cell->Find("UpgradeButton"), "opening the upgrades of " + _gun)) Next(Stage::PickParam);
                    break;
                }
            break;
        }
        case Stage::PickParam:
            if (Transform* row = Find("RifleUpgrade", "Param_伤害")) {
                _param = TextOf(row->Find("Name"));
                if (Tap(row, "selecting " + _param + " (now " + TextOf(row->Find("Value")) + ")")) Next(Stage::PayUpgrade);
            }
            break;
        case Stage::PayUpgrade:
            if (Transform* pay = Find("RifleUpgrade", "BuyButtonMoney")) {
                const std::string price = TextOf(pay);
                if (Tap(pay, "upgrading " + _param + " for " + price + " Money (power " + TextAt("RifleUpgrade", "Power") +
                                 " " + TextAt("RifleUpgrade", "PowerAdd") + ")"))
                    Next(Stage::CloseUpgrade);
            }
            break;
        case Stage::CloseUpgrade:
            if (Transform* row = Find("RifleUpgrade", "Param_伤害")) {
                Say(_param + " is now " + TextOf(row->Find("Value")) + ", power " + TextAt("RifleUpgrade", "Power") +
                    ", Money " + TextAt("TopBar", "Money"));
                if (Tap(Find("RifleUpgrade", "CloseButton"), "closing the upgrades")) Next(Stage::Equip);
            }
            break;
        case Stage::Equip: {
            Transform* content = Find("StoreTab", "Rifles");
            content = content ? content->Find("Content") : nullptr;
            if (!content) break;
            for (Transform* cell : content->children())
                if (Shown(cell) && TextOf(cell->Find("Name")) == _gun) {
                    if (Shown(cell->Find("EquipedLabel"))) {
                        Say(_gun + " is equipped");
                        Next(Stage::OpenEquipment);
                    } else {
                        Tap(cell->Find("EquipButton"), "equipping " + _gun);
                    }
                    break;
                }
            break;
        }
        case Stage::OpenEquipment:
            if (Transform* slot = Find("EquipmentTab", "MainSlot")) {
                Say("equipment: main slot " + TextOf(slot->Find("Filled/Name")) + " (" + TextOf(slot->Find("Filled/Power")) +
                    "), health " + TextAt("EquipmentTab", "HealthView") + ", armour " + TextAt("EquipmentTab", "ArmorView"));
                Next(Stage::ClaimAchievement);
            } else {
                Tap(Find("TabBar", "EquipmentTabButton"), "tapping the equipment tab");
                _frames = 0;
            }
            break;
        case Stage::ClaimAchievement:
            ClaimAchievementStep();
            break;
        case Stage::OpenMap:
            if (Find("PlayTab", "MapScreen")) {
                std::string line = "map:";
                for (const char* name : {"Location_1Toggle", "Location_2Toggle"})
                    if (Transform* t = Find("LocationToggles", name))
                        line += " " + TextOf(t->Find("Label")) + " " + TextOf(t->Find("Complete"));
                Say(line);
                Next(Stage::OpenMission);
            } else {
                Tap(Find("TabBar", "PlayTabButton"), "tapping the play tab");
                _frames = 0;
            }
            break;
        case Stage::OpenMission: {
            // A mission point that is open on the shown location; otherwise the next location below the map.
            Transform* locations = Find("PlayTab", "Locations");
            if (!locations) break;
            for (Transform* location : locations->children()) {
                Transform* picture = Shown(location) ? location->Find("MapPicture") : nullptr;
                if (!picture) continue;
                for (Transform* point : picture->children())
                    if (Shown(point) && Shown(point->Find("Active"))) {
                        const std::string name = TextOf(point->Find("Active/Name"));
                        if (Tap(point, "tapping the mission " + name + " (" + TextOf(point->Find("Active/ProgressText")) +
                                           " levels done)"))
                            Next(Stage::Play);
                        return;
                    }
            }
            Transform* toggles = Find("PlayTab", "LocationToggles");
            if (!toggles || toggles->childCount() == 0) break;
            Transform* toggle = toggles->children()[static_cast<size_t>(_location++ % toggles->childCount())];
            Tap(toggle, "tapping the location " + TextOf(toggle->Find("Label")));
            _frames = 0;
            break;
        }
        case Stage::Play:
            if (Transform* play = Find("LevelInfo", "PlayButton")) {
                Say("level info: " + TextAt("LevelInfo", "LevelName") + ", recommended power " +
                    TextAt("LevelInfo", "RecommendedPower") + ", your power " + TextAt("LevelInfo", "CurrentPower") +
                    " with " + TextAt("LevelInfo", "WeaponName"));
                if (Tap(play, "starting the mission")) Next(Stage::Done);
            }
            break;
        case Stage::VisitBase:
        case Stage::Done:
            break;
    }
}
