#pragma once
// Numbers read back from the preference store that the game computes with. The store holds whatever was
// written (or edited by hand), so a count is brought into [0, 2^31-1] and an index into its table before
// use; a stored value outside gets one warning naming its key. Nothing is written back on a read.
#include <string>

namespace StoredValues {
// The int under key (def when missing), clamped to [0, 2147483647].
int Count(const std::string& key, int def);
// The int under key (def when missing), clamped to [0, size - 1]; 0 for an empty table.
int Index(const std::string& key, int def, int size);
// Brings value into [low, high], warning once (per key and value) when it was outside.
int Bounded(const std::string& key, int value, int low, int high);
}  // namespace StoredValues
