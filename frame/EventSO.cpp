/*
 * Passes calls on to the channel's listeners together with its ID.
 */
#include "frame/EventSO.h"

REGISTER_DATA_ASSET(EventSO);

void EventSO::Call() { Actions.Invoke(ID, nullptr); }

void EventSO::Call(const EventValues& values) { Actions.Invoke(ID, &values); }

void EventSO::Read(const Json& json) { JsonRead::Field(json, "ID", ID); }
