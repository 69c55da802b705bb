/*
 * Each frame places the arrow at a curve-shaped fraction of the way between two points, then
 * advances the phase.
 */
#include "levels/tutorials/TutorialArrow.h"

#include <algorithm>

#include "platform/core/Time.h"

void TutorialArrow::Update() {
    if (Arrow && Point1 && Point2) {
        const float k = std::clamp(MoveCurve.Evaluate(t), 0.0f, 1.0f);
        Arrow->SetPosition(Vector3::Lerp(Point1->position(), Point2->position(), k));
    }
    t += Time::deltaTime() * MoveSpeed;
    // The excess is dropped: 1.02 becomes 0, not 0.02.
    if (t > 1) t = 0;
}
