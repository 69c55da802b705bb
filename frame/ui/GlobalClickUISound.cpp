/*
 * Checks each frame for a press on a selected button and plays the clip once through the shared UI
 * source, staying silent when that source is absent.
 */
#include "frame/ui/GlobalClickUISound.h"

#include "frame/GlobalAudio.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

void GlobalClickUISound::Update() {
    SceneObject* selected = EventSystem::current().currentSelectedGameObject();
    if (!selected || !selected->GetComponent<Button>() || !Input::PrimaryPointerDown()) return;
    GlobalAudio* audio = GlobalAudio::Instance.Get();
    AudioSource* ui = audio ? audio->UI.Get() : nullptr;
    if (ui) ui->PlayOneShot(ClickClip.Get());
}
