/*
 * Marks an objective complete; handlers run before its flag is set.
 */
#include "levels/SimpleCondition.h"

void SimpleCondition::Complete() {
    if (!_isComplete) CompliteEvent.Invoke();
    _isComplete = true;
}
