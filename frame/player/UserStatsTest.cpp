/*
 * Recalculates every Update; without a player or stats the last result stays.
 */
#include "frame/player/UserStatsTest.h"

#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"

void UserStatsTest::Update() {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Stats) return;
    CalculatedOfExpLevel = user->Stats->CalculateLevelOfExp(TextExp);
}
