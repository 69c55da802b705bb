/*
 * Fills the DebugConsole command table with lambdas that find their target, such as the stats, a
 * currency manager or the levels map, when they run and not when they are registered. Awake
 * registers them in a development build; RegisterAll can also be called directly and makes no such
 * check itself. Before a lambda runs, Execute has checked the number of arguments and that the
 * whole numbers parse, so the lambdas read them by position. What they log comes back as console
 * output through the log capture that RegisterAll starts first.
 */
#include "frame/console/ConsoleCommands.h"

#include <fmt/format.h>

#include "combat/weapons/RifleWeaponDataSO.h"
#include "frame/GameInitializer.h"
#include "frame/console/AchievementCommands.h"
#include "frame/console/DebugConsole.h"
#include "frame/console/DevelopmentBuild.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "frame/ui/DialogPopup.h"
#include "levels/LevelManager.h"
#include "levels/MissionSO.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "meta/menu/LevelMapPoint.h"
#include "meta/menu/LevelsMapScreen.h"
#include "meta/menu/MainMenuController.h"
#include "meta/menu/PlayScreen.h"
#include "meta/shop/ShopDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Preferences.h"
#include "services/RewardedVideoController.h"

namespace {
using Args = DebugConsole::Arguments;
using P = DebugConsole::Parameter;
constexpr auto Int = DebugConsole::ParameterType::Int;  // a whole number
constexpr auto Word = DebugConsole::ParameterType::Text;

// The braces build a DebugConsole::Command by position, so this order must stay that of its
// fields: name, description, parameters, run.
void Add(std::string name, std::string description, std::vector<P> parameters, std::function<void(const Args&)> run) {
    DebugConsole::Register({std::move(name), std::move(description), std::move(parameters), std::move(run)});
}

// Null when there is no UserData instance or it holds no stats. The warning is given here, so
// callers only have to test the pointer.
UserStatsData* Stats() {
    UserStatsData* stats = UserData::Instance ? UserData::Instance->Stats.Get() : nullptr;
    if (!stats) Log::Warning("Console: no player stats in this scene");
    return stats;
}

CurrencyManager* Currency() {
    CurrencyManager* m = CurrencyManager::Instance.Get();
    if (!m) Log::Warning("Console: no currency manager in this scene");
    return m;
}

// Without a manager nothing is added, and the warning from Currency is the only answer.
void AddCurrency(CurrencyTypes type, int count) {
    if (CurrencyManager* m = Currency()) m->Add(type, count);
}

// Every mission on the levels map, completed or not; a map on show is drawn again.
void SetAllMissionsComplete(bool complete) {
    LevelsMapScreen* map = FindObjectOfType<LevelsMapScreen>(true);
    if (!map) {
        Log::Warning("Console: no levels map in this scene");
        return;
    }
    {
        PreferenceTransaction transaction;  // the missions' flags land together
        for (LevelMapPoint* point : map->gameObject()->GetComponentsInChildren<LevelMapPoint>(true))
            if (MissionSO* mission = point->Mission.Get()) complete ? mission->CompleteAll() : mission->UnCompleteAll();
        // Commit is called inside the block, so the transaction is over before the menu below is
        // touched. A failed commit is only logged, and the redraw still follows.
        if (!transaction.Commit()) Log::Error("Console: the missions' progress could not be stored");
    }
    MainMenuController* menu = FindObjectOfType<MainMenuController>(true);
    PlayScreen* play = menu ? menu->PlayScreen.Get() : nullptr;
    // Going to the default screen and back makes the map show the new flags. A non-null play
    // implies a non-null menu, so menu needs no test of its own here.
    if (play && play->IsShowed() && play->MapIsShowed()) {
        menu->ShowDefaultScreen();
        play->ShowMap();
    }
}
}  // namespace

void ConsoleCommands::Awake() {
    // IsOn is a compile-time constant, so with the tools switched off Awake registers nothing.
    if (DevelopmentBuild::IsOn) RegisterAll();
}

std::string ConsoleCommands::UserInfo() {
    std::string text = "----UserInfo----\n  #Currency\n";
    // Reads the instance directly instead of through Currency, so a missing manager leaves the
    // section empty without a warning. Missing stats likewise print as 0 for both values further
    // down.
    if (CurrencyManager* m = CurrencyManager::Instance.Get())
        if (const CurrencyDataSO* data = m->CurrencyData.Get())
            for (const auto& item : data->Items)
                text += fmt::format("{0} = {1}\n", CurrencyTypeName(item.CurrencyType), m->GetCount(item.CurrencyType));
    text += "\n  #Stats\n";
    UserStatsData* stats = UserData::Instance ? UserData::Instance->Stats.Get() : nullptr;
    text += fmt::format("Expirience = {0}\nLevel = {1}", stats ? stats->Expirience() : 0, stats ? stats->Level() : 0);
    return text;
}

void ConsoleCommands::RegisterAll() {
    // Comes first so that warnings logged by the commands appear as replies in the console.
    // Repeated registration does not double the lines, because CaptureLog adds its sink once.
    DebugConsole::CaptureLog();

    Add("app.rewardskip", "reward skip", {}, [](const Args&) { RewardedVideoController::SkipReward = true; });
    Add("app.skiptutorial", "skip tutorial", {}, [](const Args&) { GameInitializer::SkipStartLevels(true); });
    Add("app.reset_level_counter", "Reset level counter", {}, [](const Args&) { LevelManager::GlobalLevelIndexReset(); });
    Add("scene.load_i", "Load Scene By Index", {{"Index", Int}}, [](const Args& a) {
        // An empty name stands for an index the build does not have. It is caught here so that
        // LoadScene is never given an empty name, and the warning tells how many scenes there are.
        const std::string scene = SceneRegistry::NameAtBuildIndex(a.Int(0));
        if (scene.empty()) {
            Log::Warning(fmt::format("Console: no scene with build index {0} (the build has {1})", a.Int(0),
                                     SceneRegistry::sceneCountInBuildSettings()));
            return;
        }
        SceneManager::LoadScene(scene, LoadSceneMode::Single);
    });

    // Hiding the step alone would leave the handler busy for good: it is freed too (the step is not
    // remembered as done, so it runs again next time).
    Add("tutorials.skipactive", "Skip Active Tutorial", {}, [](const Args&) {
        // With no tutorial active the command ends here, so Complete is called only while one is
        // in progress.
        if (!TutorialsHandler::IsActive()) return;
        if (SceneObject* step = TutorialsHandler::ActiveTutorialObject()) step->SetActive(false);
        TutorialsHandler::Complete();
    });

    Add("user.add_exp", "Add User Expirience", {{"exp", Int}}, [](const Args& a) {
        if (UserStatsData* s = Stats()) s->AddExpirience(a.Int(0));
    });
    Add("user.set_level", "Set User Level", {{"level", Int}}, [](const Args& a) {
        // The level is not written directly: the experience that belongs to it is looked up and
        // stored, which keeps the two values in step.
        if (UserStatsData* s = Stats()) s->SetExpirience(s->GetExpOfLevel(a.Int(0)));
    });
    Add("user.add_money", "Add Money", {{"count", Int}}, [](const Args& a) { AddCurrency(CurrencyTypes::Money, a.Int(0)); });
    Add("user.add_gold", "Add Gold", {{"count", Int}}, [](const Args& a) { AddCurrency(CurrencyTypes::Gold, a.Int(0)); });
    Add("user.add_prints", "Add Prints", {{"count", Int}, {"type", Int}}, [](const Args& a) {
        // The second argument picks the currency: "user.add_prints 5 0" adds 5 Blueprint and
        // "user.add_prints 5 1" adds 5 Purprint. Another type adds nothing, yet the command still
        // counts as run.
        if (a.Int(1) == 0) AddCurrency(CurrencyTypes::Blueprint, a.Int(0));
        else if (a.Int(1) == 1) AddCurrency(CurrencyTypes::Purprint, a.Int(0));
    });
    // The text goes out as one log entry; the console's sink splits it at the line breaks, so each
    // row becomes its own output line.
    Add("user.info", "Print user info", {}, [](const Args&) { Log::Info(UserInfo()); });

    // The key is used exactly as typed. One that contains spaces has to be quoted, or it would
    // count as several arguments and be refused.
    Add("item.add", "Add Item", {{"key", Word}, {"count", Int}},
        [](const Args& a) { PlayerEquipmentData::AddItemCount(a.Text(0), a.Int(1)); });
    Add("item.weapon_reset_upgrades", "Reset weapon upgrades", {{"Key", Word}}, [](const Args& a) {
        RifleWeaponDataSO* weapon = nullptr;
        // The lookup fills weapon only for a key it can resolve to this type; otherwise the
        // command ends with nothing changed.
        if (!ItemsDatabase::GetFromKey(a.Text(0), weapon)) return;
        // All indices go back to 0 before the single Save, so the stored state never holds a
        // half-reset weapon.
        for (auto& parameter : weapon->Parameters) parameter.Index = 0;
        weapon->Save();
    });

    Add("purchases.delete_items", "Delete All Purchases", {}, [](const Args&) {
        ShopListSO* shop = ShopDatabase::Get();
        if (!shop) return;
        // Goes by the shop's list, not by what was bought: each entry is marked as not bought
        // under its key, and null entries are passed over.
        for (const auto& item : shop->Items)
            if (item) ShopDatabase::SetBuyed(item->Key, false);
    });

    Add("locations.open_all", "Open All Locations", {}, [](const Args&) { SetAllMissionsComplete(true); });
    Add("locations.close_all", "Close All Locations", {}, [](const Args&) { SetAllMissionsComplete(false); });

    Add("offers.show", "Show Offer", {{"name", Word}}, [](const Args& a) {
        DialogPopup* popup = nullptr;
        // The name is appended to a fixed folder, so "offers.show abc" builds "SpecialOffers/abc".
        // Show needs both a successful build and a popup.
        if (DialogPopup::TryBuild("SpecialOffers/" + a.Text(0), popup) && popup) popup->Show();
    });

    // Runs last, so an achievement command with a name already used above would replace that one.
    RegisterAchievementCommands();
}
