/*
 * Reads the stored flag on each call; a missing key counts as closed.
 */
#include "meta/base/MetaBaseController.h"

#include "platform/store/Preferences.h"

namespace MetaBase {

bool MetaBaseController::BaseUnlocked() { return PreferenceStore::GetInt(BaseUnlockKey, 0) == 1; }

}  // namespace MetaBase
