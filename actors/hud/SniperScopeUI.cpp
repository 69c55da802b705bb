/*
 * Keeps the scope's surround aligned with the lens rectangle and turns a pointer toward a target
 * outside the central zone. Both updates work from world corners and positions each frame, so they
 * follow layout changes without being told.
 */
#include "actors/hud/SniperScopeUI.h"

#include <cmath>

#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

void SniperScopeUI::Update() {
    ImageEffect* back = ScopeBack.Get();
    RectTransform* scope = Scope.Get();
    if (!back || !scope) return;
    Vector3 c[4];
    scope->GetWorldCorners(c);  // bottom-left, top-left, top-right, bottom-right
    // The radius stays just inside half the lens height: a height of 100 gives 47.5.
    back->SetFloat("_HoleRadius", (c[1].y - c[0].y) * 0.475f);
    back->SetFloat("_HoleX", (c[0].x + c[2].x) * 0.5f);
    back->SetFloat("_HoleY", (c[0].y + c[2].y) * 0.5f);
}

void SniperTargetPointer::Update() {
    Image* pointer = Pointer.Get();
    if (!pointer) return;
    Transform* target = Target.Get();
    Camera* cam = SniperCamera.Get();
    bool show = false;
    if (target && cam) {
        const Vector3 screen = cam->WorldToScreenPoint(target->position());
        const Vector3 own = pointer->transform()->position();
        const Vector2 d{screen.x - own.x, screen.y - own.y};
        // Adding 270 keeps the angle from going negative before the remainder is taken. A target
        // to the right gives 90 + 270 = 360, hence 0; one straight above gives 180 + 270 = 450,
        // hence 90.
        const float angle = std::fmod(std::atan2(d.x, -d.y) * Mathf::Rad2Deg + 270, 360.0f);
        pointer->transform()->SetLocalRotation(Quaternion::Euler(0, 0, angle));
        bool inside = false;
        if (RectTransform* zone = SafeZone.Get()) {
            Vector3 c[4];
            zone->GetWorldCorners(c);
            inside = screen.z > 0 && screen.x >= c[0].x && screen.x <= c[2].x && screen.y >= c[0].y && screen.y <= c[2].y;
        }
        // A target behind the camera projects mirrored: it counts as outside.
        show = !inside;
    }
    if (pointer->gameObject()->activeSelf() != show) pointer->gameObject()->SetActive(show);
}
