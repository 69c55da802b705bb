#pragma once
// The social SDK's side of advertising: its audience-network ads and their data-processing options.
#include <string>
#include <vector>

namespace OrvantisSDK {

class ISocialAdsAdapter {
public:
    virtual ~ISocialAdsAdapter() = default;
    virtual void Initialize() = 0;
    virtual void SetAdsTracking(bool enabled) = 0;
    virtual void SetDataProcessingOptions() = 0;
};

class SocialAdsAdapter final : public ISocialAdsAdapter {
public:
    void Initialize() override;
    void SetAdsTracking(bool) override {}
    // Limited data use.
    void SetDataProcessingOptions() override;
};

}  // namespace OrvantisSDK
