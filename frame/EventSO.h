#pragma once
// A named event channel kept in a data asset: senders call it, EventSOListener components in any scene
// hear it. The values are untyped; each sender decides what it passes and listeners check what they get.
#include <any>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Events.h"

using EventValues = std::vector<std::any>;
// (channel id, values); values is nullptr for a call without values, which differs from an empty list.
using EventSOActions = SceneEvent<const std::string&, const EventValues*>;

class EventSO : public DataAsset {
public:
    std::string ID;
    EventSOActions Actions;

    virtual void Call();
    virtual void Call(const EventValues& values);

    void Read(const Json& json) override;
};
