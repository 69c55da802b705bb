/*
 * Builds a live view of the player's character into a picture rect. A stage below the picture's
 * object holds a light, a camera and the character built from a template; the viewport on the
 * picture's object joins camera, stage and raw image. The preview component gets the character and
 * an equipment loader that reads the user's data, and a rotator turns the figure. Without the
 * template the stage has no character and the preview is still returned, with no model or loader.
 */
#include "content/scenes/MainMenuPreview.h"

#include "actors/player/PlayerEquipmentLoader.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "content/templates/PrimitiveVisuals.h"
#include "frame/ui/Image3DViewport.h"
#include "frame/ui/Image3DViewportContent.h"
#include "meta/menu/PlayerPreview.h"
#include "meta/menu/TouchObjectRotator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Rendering.h"

PlayerPreview* PlaceMenuPlayerPreview(RectTransform* picture) {
    SceneObject* view = picture->gameObject();
    // Wired while switched off, so that the viewport's creation hook sees its parts.
    const bool wasActive = view->activeSelf();
    view->SetActive(false);
    auto* raw = view->AddComponent<RawImage>();

    // The stage: the character, a light and the camera, moved away from the menu while shown.
    auto* stage = SceneObject::Create("PlayerPreviewStage", view->transform());
    auto* content = stage->AddComponent<Image3DViewportContent>();
    auto* sun = SceneObject::Create("Light", stage->transform());
    sun->transform()->SetLocalRotation(Quaternion::Euler(40, 150, 0));
    sun->AddComponent<Light>();
    auto* cameraObject = SceneObject::Create("PreviewCamera", stage->transform());
    // The camera stands 4.3 units along +Z and is turned half round to look back at the origin.
    // Taking 34 degrees as the vertical angle, it sees about 2 * 4.3 * tan(17) = 2.6 units there,
    // from roughly -0.4 to 2.3 in height.
    cameraObject->transform()->SetLocalPosition({0, 0.95f, 4.3f});
    cameraObject->transform()->SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 34;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.10f, 0.12f, 0.15f, 1);

    auto* viewport = view->AddComponent<Image3DViewport>();
    viewport->Viewport = raw;
    viewport->RenderSource = camera;
    viewport->ContentRoot = content;
    viewport->Resolution.x = 320;
    content->Owner = viewport;

    auto* preview = view->AddComponent<PlayerPreview>();
    preview->UpdateForce = true;
    if (const ObjectTemplate* rig = TemplateRegistry::Find("Soldier")) {
        SceneObject* character = rig->Build(stage->transform());
        character->name = "PreviewCharacter";
        // It stands on a stage without a navigation mesh: it does not walk.
        if (auto* agent = character->GetComponent<NavAgent>()) agent->SetEnabled(false);
        PrimitiveVisuals::AddBody(character, PrimitiveVisuals::Player);
        auto* hub = character->GetComponent<Humanoid>();
        preview->Model = hub;
        // Each link from character to inventory may be missing; the preview then has no loader.
        if (Inventory* inventory = hub && hub->EquipController ? hub->EquipController->Inventory.Get() : nullptr) {
            auto* loader = inventory->gameObject()->AddComponent<PlayerEquipmentLoader>();
            loader->Inventory = inventory;
            loader->LoadSource = PlayerEquipmentLoader::LoadSources::UserData;
            preview->EquipLoader = loader;
        }
        auto* rotator = view->AddComponent<TouchObjectRotator>();
        // Only the character turns, so light and camera keep their places.
        rotator->Target = character->transform();
        rotator->CheckPointerOnUI = true;
        rotator->X = false;  // it turns on the spot
    } else {
        Log::Error("Template Soldier missing: no player preview in the menu");
    }
    // A picture that came in inactive stays inactive.
    view->SetActive(wasActive);
    return preview;
}
