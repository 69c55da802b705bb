/*
 * Registers three debug console commands that open an achievement, add to a stat or reset
 * everything, each forwarding to AchievementsSystem.
 */
#include "frame/console/AchievementCommands.h"

#include "frame/console/DebugConsole.h"
#include "meta/achievements/AchievementsSystem.h"

using Achievements::AchievementsSystem;

void RegisterAchievementCommands() {
    using Args = DebugConsole::Arguments;
    constexpr auto Int = DebugConsole::ParameterType::Int;
    constexpr auto Word = DebugConsole::ParameterType::Text;
    // Handlers read arguments by position, so the indices must follow the parameter list: Text(0)
    // is Key, and in the next command Int(1) is Count.
    DebugConsole::Register({"achiev.open", "Achievement Open", {{"Key", Word}},
                            [](const Args& a) { AchievementsSystem::OpenAchievement(a.Text(0), true); }});
    DebugConsole::Register({"achiev.add", "Achievement Add Stat", {{"Key", Word}, {"Count", Int}},
                            [](const Args& a) { AchievementsSystem::AddStat(a.Text(0), a.Int(1)); }});
    // Its two arguments are asked for and not used: everything is reset.
    DebugConsole::Register({"achiev.reset", "Achievements Reset", {{"Key", Word}, {"Count", Int}},
                            [](const Args&) { AchievementsSystem::ResetAll(); }});
}
