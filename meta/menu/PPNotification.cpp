/*
 * Shows or hides a badge by a stored flag, which Activate raises and Viewed clears. Activate also
 * sends the key through a static event, so enabled badges react at once.
 */
#include "meta/menu/PPNotification.h"

#include "platform/store/Preferences.h"

void PPNotification::Awake() {
    if (SceneObject* t = Target.Get()) t->SetActive(false);
}

void PPNotification::OnEnable() {
    // Reads the flag at once, because an event sent while the badge was disabled was not heard.
    Refresh();
    _token = GlobalUpdateEvent.AddListener(this, [this](const std::string& key) {
        // The event is shared by all badges and carries the key without the prefix.
        if (key == PPKey) Refresh();
    });
}

void PPNotification::OnDisable() {
    GlobalUpdateEvent.RemoveListener(_token);
    _token = 0;
}

void PPNotification::Refresh() {
    if (SceneObject* t = Target.Get()) t->SetActive(PreferenceStore::GetInt(Prefix + PPKey, 0) == 1);
}

void PPNotification::Viewed() {
    PreferenceStore::SetInt(Prefix + PPKey, 0);
    if (SceneObject* t = Target.Get()) t->SetActive(false);
}

void PPNotification::Activate(const std::string& key) {
    // The flag must be stored before the event, because listeners read it back in Refresh.
    PreferenceStore::SetInt(Prefix + key, 1);
    GlobalUpdateEvent.Invoke(key);
}
