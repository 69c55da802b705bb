#pragma once
// The windowed run: a desktop window on the wall clock with every canvas and the simulated ad card drawn
// over the 3D view, the mouse as a finger.
#include <string>

class Autoplay;
class ConsoleScript;

class GameWindow {
public:
    static constexpr int DefaultWidth = 1280;
    static constexpr int DefaultHeight = 720;

    // After Engine::Init. False (the window layer has logged why) when no window can be opened.
    static bool Open(int width = DefaultWidth, int height = DefaultHeight);
    // Pump, autoplay, one engine frame, present; until the window closes, the engine is asked to quit, or
    // `frames` frames ran (-1: no limit). With a screenshot path, frame `frames` (or the first frame when
    // there is no limit) is written as a PNG and the run ends there. False when that file was not written.
    // A console script, when given, is stepped before every frame like the autoplay. With `every` > 0 the
    // run does not end at a screenshot: frames every, 2 x every, ... are each written to the path with the
    // frame number before its extension (shot.png: shot-600.png); false when one was not written.
    static bool Run(int frames, const std::string& screenshot, Autoplay* autoplay, ConsoleScript* script = nullptr,
                    int every = 0);
    // The path of frame `frame`'s picture in a series: "shot.png" gives "shot-600.png".
    static std::string SeriesPath(const std::string& screenshot, int frame);
    static void Close();
    // A message on screen instead of the game, until the window is closed (or for frames frames when
    // frames >= 0). Opens the window when it is not open.
    static void ShowMessage(const std::string& message, int frames);
};
