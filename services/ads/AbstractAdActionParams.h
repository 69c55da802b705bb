/*
 * Defines the record that travels with an ad event, split into a reading and a writing interface
 * over the same data. AbstractAdActionParams implements both completely, so despite its name it
 * can be created directly. It is passed around as a shared pointer, so a change made by one holder
 * is seen by the others.
 */
#pragma once
// The ad-action record that every ad event carries: who, what type, the outcome and the ad's details.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "services/ads/AdType.h"

namespace OrvantisSDK {

using ImpressionParameters = nlohmann::ordered_json;

class IAdActionParams {
public:
    virtual ~IAdActionParams() = default;
    virtual const std::string& MediationName() const = 0;
    // The method hides the enum of the same name inside the class, which is why the type is
    // written with its namespace here.
    virtual OrvantisSDK::AdType AdType() const = 0;
    virtual AdActionResultType ActionResultType() const = 0;
    virtual int ErrorCode() const = 0;
    virtual const std::string& ErrorMessage() const = 0;
    virtual const std::string& AdNetworkName() const = 0;
    virtual const std::string& AdFormatName() const = 0;
    virtual const std::string& CountryCode() const = 0;
    virtual double Revenue() const = 0;
    virtual const std::string& Placement() const = 0;
    virtual const ImpressionParameters& GetImpressionParameters() const = 0;
    // "video", "interstitial", "banner"; std::out_of_range "Unsupported AdType: X" otherwise.
    virtual std::string AdTypeName() const = 0;
};

// Covers what may change during the ad's life. Mediation name and ad type are missing on purpose
// of the interface: they have no setter and stay as constructed.
class IAdActionParamsWriter {
public:
    virtual ~IAdActionParamsWriter() = default;
    virtual void SetActionResultType(AdActionResultType result) = 0;
    virtual void SetError(int code, const std::string& message) = 0;
    virtual void SetImpressionParameter(const std::string& key, const nlohmann::ordered_json& value) = 0;
    virtual void SetPlacement(const std::string& placement) = 0;
    virtual void SetRevenue(double revenue) = 0;
};

class AbstractAdActionParams : public IAdActionParams, public IAdActionParamsWriter {
public:
    AbstractAdActionParams(std::string mediationName, OrvantisSDK::AdType adType, AdActionResultType result)
        : _mediationName(std::move(mediationName)), _adType(adType), _result(result) {}

    const std::string& MediationName() const override { return _mediationName; }
    OrvantisSDK::AdType AdType() const override { return _adType; }
    AdActionResultType ActionResultType() const override { return _result; }
    int ErrorCode() const override { return _errorCode; }
    const std::string& ErrorMessage() const override { return _errorMessage; }
    const std::string& AdNetworkName() const override { return _network; }
    const std::string& AdFormatName() const override { return _format; }
    const std::string& CountryCode() const override { return _country; }
    double Revenue() const override { return _revenue; }
    const std::string& Placement() const override { return _placement; }
    const ImpressionParameters& GetImpressionParameters() const override { return _impression; }
    std::string AdTypeName() const override;

    void SetActionResultType(AdActionResultType result) override { _result = result; }
    // Code and message are replaced together, so a new error never keeps the old message. The
    // controller's log prints the code only when the message is not empty.
    void SetError(int code, const std::string& message) override {
        _errorCode = code;
        _errorMessage = message;
    }
    void SetImpressionParameter(const std::string& key, const nlohmann::ordered_json& value) override {
        // Setting a key again replaces its value but keeps its place, since ordered_json preserves
        // insertion order.
        _impression[key] = value;
    }
    void SetPlacement(const std::string& placement) override { _placement = placement; }
    // Negative amounts become 0, and so does NaN, because its comparison with 0 is false.
    void SetRevenue(double revenue) override { _revenue = revenue > 0 ? revenue : 0; }
    // The network, format and country setters belong to this class only; code that holds just the
    // writer interface cannot reach them.
    void SetAdNetworkName(const std::string& n) { _network = n; }
    void SetAdFormatName(const std::string& f) { _format = f; }
    void SetCountryCode(const std::string& c) { _country = c; }

private:
    std::string _mediationName;
    OrvantisSDK::AdType _adType;
    AdActionResultType _result;
    int _errorCode = 0;
    std::string _errorMessage;
    std::string _network, _format, _country;
    double _revenue = 0;
    std::string _placement;
    // Starts as an empty object, so a record without parameters reads as {} and not as null.
    ImpressionParameters _impression = ImpressionParameters::object();
};

using AdActionParamsPtr = std::shared_ptr<AbstractAdActionParams>;

}  // namespace OrvantisSDK
