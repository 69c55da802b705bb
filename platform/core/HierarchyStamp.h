#pragma once
// A count bumped whenever any transform's parent or local scale changes: what world scales and parent chains
// depend on besides the poses, so a facility that keeps them need not check them while the count stands.
#include <cstdint>

namespace HierarchyStamp {
uint64_t Current();
// Called by Transform when a parent or a local scale changes.
void Bump();
}  // namespace HierarchyStamp
