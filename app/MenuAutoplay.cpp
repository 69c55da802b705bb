/*
 * Plays the menu by looking up controls by name, reading their texts and tapping them with one
 * finger, one stage at a time. Step gives way in a fixed order: a tap under way, a guided step, a
 * scene load, the base visit, popups, and only then the current stage. Next changes the stage and
 * restarts _frames, which serves both as the settling delay and as the give-up limit. The first
 * visit goes through the store, later ones begin at the achievements; both lead on to the base,
 * the map and a mission, with a detour through PowerStep when the gun is too weak.
 */
#include "app/MenuAutoplay.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "app/AutoplayOffers.h"
#include "frame/LoadScreen.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

using namespace AutoplayUi;

namespace {
// Frames given to a screen change before the next look (transitions take a fraction of a second).
constexpr int kSettleFrames = 30;
// A step that cannot find what it looks for gives up after this long; the run then ends unfinished.
constexpr int kGiveUpFrames = 600;
// The weapon's parameters, in the order they are raised when its power falls short.
const char* const kParams[] = {"准度", "射速", "量", "伤害"};

// The cells of the store's rifles page, while it shows.
Transform* RifleCells() {
    Transform* store = Find("StoreTab", "Rifles");
    return store ? store->Find("Content") : nullptr;
}
// The shown cell of that gun among them.
Transform* RifleCell(Transform* cells, const std::string& gun) {
    // A null list is accepted, so callers can pass RifleCells() straight in and simply look again
    // on a later frame while the page is not showing.
    if (!cells) return nullptr;
    for (Transform* cell : cells->children())
        if (Shown(cell) && TextOf(cell->Find("Name")) == gun) return cell;
    return nullptr;
}
}  // namespace

std::string MenuAutoplay::LevelInfoLine() {
    return "level info: " + TextAt("LevelInfo", "LevelName") + ", recommended power " + TextAt("LevelInfo", "RecommendedPower") +
           ", your power " + TextAt("LevelInfo", "CurrentPower") + " with " + TextAt("LevelInfo", "WeaponName");
}

// The gun, the next parameter to try, the location counter and the name of the offer taken carry
// over from visit to visit. What is cleared below belongs to a single visit.
void MenuAutoplay::Reset() {
    _finger.Lift();
    _base.Reset();
    _tutorial.Reset();
    // A complete game stays at Stage::Done: returning here keeps the stage and the visit count as
    // they were.
    if (_gameComplete) return;
    ++_visits;
    _claimed.clear();
    _paramFails = 0;
    _dealLooked = false;
    _achievementsListed = false;
    if (_visits > 1) _base.Revisit();
    Next(Stage::Settle);
}

// True keeps Step from running the current stage in that frame, so a stage does not tap at
// controls while a popup is up.
bool MenuAutoplay::AnswerPopups() {
    // A completed location pays its rewards.
    if (Transform* claim = Find("LocationCompletePopup", "ClaimButton")) {
        std::string line = "location complete: " + TextAt("LocationCompletePopup", "LocationName");
        const std::string next = TextAt("LocationCompletePopup", "NextName");
        if (!next.empty()) line += ", next: " + next;
        Say(line);
        if (Transform* rewards = Find("LocationCompletePopup", "Rewards"))
            for (Transform* cell : rewards->children())
                if (Shown(cell)) Say("location reward: " + TextOf(cell->Find("Name")) + " " + TextOf(cell->Find("Count")));
        Tap(claim, "tapping Claim");
        // Restarting the count puts the next look 30 frames off, which gives the popup time to go
        // before Claim could be tapped a second time.
        _frames = 0;
        return true;
    }
    std::string offer;
    Transform* close = ShownOfferCloseButton(offer);
    // The mark belongs to one showing. Once a different close button is found, or none, it is
    // dropped and the next offer is answered afresh.
    if (close != _offerAnswered.Get()) _offerAnswered = nullptr;
    // An answered showing confirms and closes by itself (in about two seconds): a player waits for it
    // instead of tapping again, and answers again only when it is still up long after.
    if (close && _offerAnswered) {
        // _frames was set to 0 by the answer, so this waits 300 frames. That stays below the 600
        // at which Step would abandon the visit.
        if (_frames < kGiveUpFrames / 2) return true;
        _offerAnswered = nullptr;
    }
    if (close) {
        // The weapon deal is taken (once) when the gold is there; other offers are declined.
        Transform* buy = Find(offer, "BuyDealButton");
        Transform* card = Find(offer, "WeaponCard");
        const int price = Number(TextOf(buy));
        const int gold = Number(TextAt("TopBar", "Gold"));
        // With 600 Gold a deal for 500 is bought; with 400 it falls through to the closing branch.
        // An offer whose name is already in _offerTaken is not bought again, only closed.
        if (buy && price > 0 && price <= gold && _offerTaken != offer) {
            if (Tap(buy, "taking the offer " + offer + ": " + TextOf(card ? card->Find("Name") : nullptr) + " for " +
                             std::to_string(price) + " Gold (have " + std::to_string(gold) + ")")) {
                _offerTaken = offer;
                _offerAnswered = close;
                _frames = 0;
            }
        } else if (Tap(close, _offerTaken == offer ? "closing the offer " + offer : "declining the offer " + offer)) {
            _offerAnswered = close;
            _frames = 0;
        }
        // Also true when the finger refused the tap: the offer is still up, and the next frame
        // tries again.
        return true;
    }
    return false;
}

void MenuAutoplay::Step() {
    // A tap under way takes the whole frame, so _frames does not grow while the finger is busy.
    if (_finger.Step()) return;
    // A guided step leads while it shows; the rest waits. A step that started the mission ends the visit.
    if (_stage != Stage::Done && _tutorial.Step()) {
        // Time spent on guided steps does not count towards giving up, and the stage gets its full
        // settling delay again once the last of them is over.
        _frames = 0;
        return;
    }
    // Standing above the base visit and the popups, this ends the visit from whichever stage the
    // load finds it in, before any more menu controls are looked up.
    if (_stage != Stage::Done)
        if (LoadScreen* loader = FindObjectOfType<LoadScreen>(); loader && loader->IsLoading()) {
            Say("the menu is left for the next scene");
            Next(Stage::Done);
            return;
        }
    // The base visit keeps its own pace: it returns before _frames is counted and before
    // AnswerPopups, so neither the settling delay nor the give-up limit here applies to it. False
    // from its Step means it is finished.
    if (_stage == Stage::VisitBase) {
        if (!_base.Step()) Next(Stage::OpenMap);
        return;
    }
    ++_frames;
    // A stage first acts on the 30th frame counted after Next. From then on it runs again on each
    // counted frame until it moves on, so a case below that finds nothing can just break and be
    // retried.
    if (_stage == Stage::Done || _frames < kSettleFrames) return;
    if (_frames > kGiveUpFrames) {
        // The number is the stage's position in the enum, counted from 0: waiting in Buy is
        // reported as step 2.
        Say("menu: gave up waiting at step " + std::to_string(static_cast<int>(_stage)));
        _stage = Stage::Done;
        return;
    }
    if (AnswerPopups()) return;
    // An upgrade screen left open (by a guided step) is closed before the tabs are used.
    const bool upgrading = _stage == Stage::PickParam || _stage == Stage::PayUpgrade || _stage == Stage::CloseUpgrade ||
                           _stage == Stage::PowerUpgrade || _stage == Stage::PowerPay || _stage == Stage::PowerClose;
    if (!upgrading)
        if (Transform* close = Find("RifleUpgrade", "CloseButton")) {
            if (Tap(close, "closing the upgrades")) _frames = 0;
            return;
        }
    const int money = Number(TextAt("TopBar", "Money"));
    switch (_stage) {
        case Stage::Settle:
            Say("menu: " + TextAt("TopBar", "Level") + ", Money " + TextAt("TopBar", "Money") + ", Gold " +
                TextAt("TopBar", "Gold") + ", Energy " + TextAt("TopBar", "Energy"));
            // A running deal waits behind its button under the top bar: a player with the gold opens it.
            if (_offerTaken.empty() && !_dealLooked)
                if (Transform* deal = Find("OffersCarousel", "TimeOfferButton"))
                    if (Tap(deal, "opening the deal " + TextOf(deal) + " under the top bar")) {
                        // The stage moves on at once. If the deal opens as an offer popup,
                        // AnswerPopups handles it before the next stage gets its turn. A refused
                        // tap is not repeated; the visit goes on without the deal.
                        _dealLooked = true;
                        Next(_visits == 1 ? Stage::OpenStore : Stage::ClaimAchievement);
                        break;
                    }
            // The store's lessons come on the first visit; later ones go to what is new.
            Next(_visits == 1 ? Stage::OpenStore : Stage::ClaimAchievement);
            break;
        case Stage::OpenStore:
            if (Tap(Find("TabBar", "StoreTabButton"), "tapping the store tab")) Next(Stage::Buy);
            break;
        case Stage::Buy: {
            Transform* content = RifleCells();
            if (!content) break;
            bool affordable = false;
            for (Transform* cell : content->children()) {
                Transform* buy = cell->Find("BuyButton");
                if (!Shown(cell) || !Shown(buy)) continue;
                const std::string name = TextOf(cell->Find("Name"));
                const int price = Number(TextOf(buy));
                // The first gun in cell order that the money covers is bought, not the cheapest or
                // the best: with 1000 Money and prices 1500, 800 and 300 it is the one for 800.
                if (price < 0 || price > money) continue;
                affordable = true;
                if (Tap(buy, "buying " + name + " for " + std::to_string(price) + " Money (have " + std::to_string(money) + ")")) {
                    _gun = name;
                    Next(Stage::ClosePreview);
                    return;
                }
                // The finger refused the tap. Stopping here retries the same gun on the next frame
                // instead of moving on to another one, and affordable stays true so the store is
                // not taken for sold out.
                break;
            }
            // Everything affordable is owned (back in the menu after a restart, the gun is bought).
            if (!affordable && _frames > 3 * kSettleFrames) {
                // Said only after more than 90 frames, so that a page still filling up is not
                // mistaken for one with nothing to sell. _gun stays empty, hence the jump past the
                // upgrade and equip stages, which look for its cell.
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
        case Stage::OpenUpgrade:
            if (Transform* cell = RifleCell(RifleCells(), _gun))
                if (Tap(cell->Find("UpgradeButton"), "opening the upgrades of " + _gun)) Next(Stage::PickParam);
            break;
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
        case Stage::Equip:
            if (Transform* cell = RifleCell(RifleCells(), _gun)) {
                // The label decides, not the tap: the stage is left only when the cell shows the
                // gun as equipped. Until then the button is tapped again, up to the give-up limit.
                if (Shown(cell->Find("EquipedLabel"))) {
                    Say(_gun + " is equipped");
                    Next(Stage::OpenEquipment);
                } else {
                    Tap(cell->Find("EquipButton"), "equipping " + _gun);
                }
            }
            break;
        case Stage::OpenEquipment:
            // Finding the slot is the sign that the tab is open. Otherwise the tab is tapped and
            // looked at again after the settling delay; OpenMap works the same way with the map.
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
                // A location completed just now shows its popup first.
                if (Find("LocationCompletePopup", "LocationName")) break;
                std::string line = "map:";
                bool allPlayed = true;
                Transform* toggles = Find("PlayTab", "LocationToggles");
                for (Transform* t : toggles ? toggles->children() : std::vector<Transform*>{}) {
                    const std::string done = TextOf(t->Find("Complete"));
                    line += " " + TextOf(t->Find("Label")) + " " + done;
                    if (done != "100%") allPlayed = false;
                }
                Say(line);
                // Without the toggles the loop above runs over an empty list and allPlayed keeps
                // its initial true, so the pointer has to be tested as well.
                if (allPlayed && toggles) {
                    Say("game complete: every location is played through; Money " + TextAt("TopBar", "Money") + ", Gold " +
                        TextAt("TopBar", "Gold"));
                    _gameComplete = true;
                    Next(Stage::Done);
                } else {
                    Next(Stage::OpenMission);
                }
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
                        // A mission played through ("3/3") is passed by: the road goes on to the next.
                        const std::string progress = TextOf(point->Find("Active/ProgressText"));
                        const size_t slash = progress.find('/');
                        // "3/3" has equal halves and is skipped, "1/3" is played. A text without a
                        // slash counts as not finished.
                        if (slash != std::string::npos && progress.substr(0, slash) == progress.substr(slash + 1)) continue;
                        const std::string name = TextOf(point->Find("Active/Name"));
                        if (Tap(point, "tapping the mission " + name + " (" + progress + " levels done)")) Next(Stage::CheckPower);
                        // Returns even when the tap was refused, so the same mission is tried
                        // again rather than the map being switched to another location.
                        return;
                    }
            }
            Transform* toggles = Find("PlayTab", "LocationToggles");
            if (!toggles || toggles->childCount() == 0) break;
            // Takes the locations in turn, wrapping round: with 3 toggles, _location 4 picks index
            // 1. The check above also keeps the modulo from dividing by zero.
            Transform* toggle = toggles->children()[static_cast<size_t>(_location++ % toggles->childCount())];
            Tap(toggle, "tapping the location " + TextOf(toggle->Find("Label")));
            _frames = 0;
            break;
        }
        case Stage::Play:
            if (Transform* play = Find("LevelInfo", "PlayButton")) {
                Say(LevelInfoLine());
                if (Tap(play, "starting the mission")) Next(Stage::Done);
            }
            break;
        case Stage::CheckPower:
        case Stage::PowerStore:
        case Stage::PowerUpgrade:
        case Stage::PowerPay:
        case Stage::PowerClose:
            PowerStep();
            break;
        case Stage::VisitBase:
        case Stage::Done:
            break;
    }
}

// The detour that strengthens the gun. CheckPower compares the powers and, if the gun falls short,
// leads to PowerStore; PowerUpgrade and PowerPay then alternate, one purchase attempt per round,
// until the power suffices or no row can be paid. PowerClose returns to the map, where the mission
// is opened and checked again.
void MenuAutoplay::PowerStep() {
    const int money = Number(TextAt("TopBar", "Money"));
    switch (_stage) {
        case Stage::CheckPower: {
            if (!Find("LevelInfo", "PlayButton")) break;
            const int recommended = Number(TextAt("LevelInfo", "RecommendedPower"));
            const int current = Number(TextAt("LevelInfo", "CurrentPower"));
            // A count above 0 means that this visit's upgrading already ran out of rows it could
            // pay. The mission is then started with the weaker gun; otherwise store and map would
            // alternate without end.
            if (current >= recommended || _paramFails > 0) {
                Next(Stage::Play);
                break;
            }
            _recommended = recommended;
            // No gun was bought in this run, so the name on the level panel is used to find its
            // cell in the store.
            if (_gun.empty()) _gun = TextAt("LevelInfo", "WeaponName");
            Say("level info: recommended power " + std::to_string(recommended) + ", your power " + std::to_string(current) +
                " with " + _gun + ": upgrading it first");
            Next(Stage::PowerStore);
            break;
        }
        case Stage::PowerStore: {
            Transform* cells = RifleCells();
            if (!cells) {
                Tap(Find("TabBar", "StoreTabButton"), "tapping the store tab");
                _frames = 0;
                break;
            }
            if (Transform* cell = RifleCell(cells, _gun))
                if (Tap(cell->Find("UpgradeButton"), "opening the upgrades of " + _gun)) Next(Stage::PowerUpgrade);
            break;
        }
        case Stage::PowerUpgrade: {
            if (!Find("RifleUpgrade", "CloseButton")) break;
            const int power = Number(TextAt("RifleUpgrade", "Power"));
            // Four failures in a row mean that each parameter was tried once since the last
            // successful payment, so another round would bring nothing.
            if (power >= _recommended || _paramFails >= static_cast<int>(std::size(kParams))) {
                if (power < _recommended)
                    Say("not enough Money to reach the recommended power " + std::to_string(_recommended) + " (power " +
                        std::to_string(power) + ", Money " + std::to_string(money) + ")");
                else
                    Say(_gun + " power is now " + std::to_string(power) + ", Money " + std::to_string(money));
                if (Tap(Find("RifleUpgrade", "CloseButton"), "closing the upgrades")) Next(Stage::PowerClose);
                break;
            }
            // Goes round the four rows: _paramTry 5 gives index 1, "射速". Here _param is also the
            // key of the row's object name, not just a text for the narration.
            _param = kParams[static_cast<size_t>(_paramTry) % std::size(kParams)];
            if (Transform* row = Find("RifleUpgrade", "Param_" + _param)) {
                if (Tap(row, "selecting " + _param + " (now " + TextOf(row->Find("Value")) + ")")) Next(Stage::PowerPay);
            } else {
                // A missing row counts as one that cannot be paid, so the loop with PowerPay still
                // comes to an end.
                ++_paramTry;
                ++_paramFails;
            }
            break;
        }
        case Stage::PowerPay: {
            Transform* pay = Find("RifleUpgrade", "BuyButtonMoney");
            const int price = Number(TextOf(pay));
            // Advanced whether or not the payment goes through, so the upgrades are spread over
            // the rows instead of piling onto the first one.
            ++_paramTry;
            if (pay && price > 0 && price <= money &&
                Tap(pay, "upgrading " + _param + " for " + std::to_string(price) + " Money (power " +
                             TextAt("RifleUpgrade", "Power") + " " + TextAt("RifleUpgrade", "PowerAdd") + ")"))
                _paramFails = 0;
            else
                ++_paramFails;
            // With 100 Money, a row for 150 raises the failures to 1 and a following one for 90
            // sets them back to 0. PowerUpgrade then reads the power anew and decides whether to
            // go on.
            Next(Stage::PowerUpgrade);
            break;
        }
        case Stage::PowerClose:
            Next(Stage::OpenMap);
            break;
        default:
            break;
    }
}
