#pragma once
// What the offer hub queues: something that shows an offer when called and says when it has finished.
// Implemented by scene components (the hub holds them by a weak handle).
#include <string>

class ISpecialOffer {
public:
    virtual ~ISpecialOffer() = default;
    virtual std::string GetKey() const = 0;
    virtual bool IsShowEnd() const = 0;
    virtual void SetIsShowEnd(bool value) = 0;
    // Show the offer now.
    virtual void Call() = 0;
};
