/*
 * Awake finds the button, Start subscribes to it, and each click then chooses between the custom
 * clip and the default one.
 */
#include "frame/ui/ButtonClickSound.h"

#include "frame/GlobalAudio.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Ui.h"

void ButtonClickSound::Awake() { _button = GetComponent<Button>(); }

void ButtonClickSound::Start() {
    if (Button* b = _button.Get()) b->onClick.AddListener(this, [this] { OnClick(); });
}

void ButtonClickSound::OnClick() {
    // Tested per click, so Disabled can be switched at any time.
    if (Disabled) return;
    GlobalAudio* audio = GlobalAudio::Instance.Get();
    if (!audio) return;
    if (AudioClip* clip = CustomClick.Get()) {
        if (AudioSource* ui = audio->UI.Get()) ui->PlayOneShot(clip);
    } else {
        audio->PlayDefaultClick();
    }
}
