#pragma once
// A label greeting the player by the local hour of the day.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class Text;

struct GreetingData {
    std::string GreetingText;
    int Start = 0;  // hour the greeting begins (inclusive)
    int End = 0;    // hour it ends (exclusive); at or below Start it runs past midnight
};

class Greeting : public SceneComponent {
public:
    std::vector<GreetingData> Greetings;
    Ref<Text> GreetingLabel;
    void Awake() override;
    // The first greeting whose hours hold the hour, or none.
    const GreetingData* Pick(int hour) const;
};
