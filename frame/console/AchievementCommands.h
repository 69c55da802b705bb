#pragma once
// The developer console's achievement commands: open one, grow a statistic, reset them all.
void RegisterAchievementCommands();
