/*
 * Places the camera each frame at a world-axis offset from the player, whatever way the player
 * faces.
 */
#include "actors/cameras/PlayerCamera.h"

void PlayerCamera::LateUpdate() {
    Transform* player = Player.Get();
    if (!player) return;
    const Vector3 p = player->position();
    transform()->SetPosition(p - Vector3::forward() * Offset.z + Vector3::up() * Offset.y);
    transform()->LookAt(p);
}
