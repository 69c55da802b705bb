/*
 * Recomputes CalculatedOfExpLevel from TextExp on every update, once user data with stats exists.
 */
#include "frame/UserStatsTest.h"

#include "frame/UserData.h"
#include "frame/UserStatsData.h"

void UserStatsTest::Update() {
    UserData* user = UserData::Instance.Get();
    if (!user || !user->Stats) return;
    CalculatedOfExpLevel = user->Stats->CalculateLevelOfExp(TextExp);
}
