/*
 * Puts the run's standing into one line of text: the place it has reached, then the totals.
 */
#include "app/Autoplay.h"

#include <string>

std::string Autoplay::Where() const {
    std::string where;
    if (!_reachedFirstLevel)
        where = "before the first level";
    else if (_inLevel)
        where = (_levelStarted ? "playing " : "loading ") + _scene + ", " + std::to_string(_levelKills) + " kill(s) in it";
    else
        where = "in " + (_scene.empty() ? std::string("no scene") : _scene);
    where += "; " + std::to_string(_levelsWon) + " level(s) won, " + std::to_string(_levelsLost) + " lost";
    // Left out at zero, so a run without visits ends at the lost count.
    if (_menu.Visits() > 0) where += ", " + std::to_string(_menu.Visits()) + " menu visit(s)";
    return where;
}
