#pragma once
// The scripted player of `--autoplay`. It acts only as a finger would: it reads the UI tree to find where
// a control is on the screen and taps there through the input layer. Step it once before every frame.
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Math.h"

class Scene;

class Autoplay {
public:
    Autoplay();
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Step();

    bool ReachedFirstLevel() const { return _reachedFirstLevel; }
    int ConsentTaps() const { return _consentTaps; }

    // The screen point of the named control under the named root, when a tap there would reach it now.
    static bool FindTapPoint(const std::string& rootName, const std::string& controlName, Vector2& point);

private:
    void OnSceneLoaded(Scene* scene);
    void AnswerConsent();

    enum class Tap { None, Down };
    Tap _tap = Tap::None;
    Vector2 _tapPoint;
    int _framesSinceTap = 0;
    int _consentTaps = 0;
    bool _reachedFirstLevel = false;
    std::vector<std::string> _firstMissionScenes;
    ListenerToken _sceneToken{};
};
