/*
 * Plays the default click through the UI source, if there is one.
 */
#include "frame/GlobalAudio.h"

#include "platform/audio/Audio.h"

void GlobalAudio::PlayDefaultClick() {
    if (AudioSource* source = UI.Get()) source->PlayOneShot(DefaultClickSound.Get());
}
