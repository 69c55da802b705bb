#include "frame/GlobalAudio.h"

#if __has_include("platform/Audio.h")
#include "platform/Audio.h"
#define RIDGELINE_GLOBAL_AUDIO_SOURCES 1
#endif

void GlobalAudio::PlayDefaultClick() {
#ifdef RIDGELINE_GLOBAL_AUDIO_SOURCES
    if (AudioSource* source = UI.Get()) source->PlayOneShot(DefaultClickSound.Get());
#endif
    // Without the audio layer there is nothing to play the click on.
}
