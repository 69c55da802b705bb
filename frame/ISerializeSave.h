#pragma once
// A component whose own state goes into the scene save record, as a text of its own format.
#include <string>

class ISerializeSave {
public:
    virtual ~ISerializeSave() = default;
    virtual std::string GetSaveData() = 0;
    virtual void SetSaveData(const std::string& text) = 0;
};
