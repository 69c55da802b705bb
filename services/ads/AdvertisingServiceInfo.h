/*
 * Pairs an advertising service with one of its ad modules; it owns neither.
 */
#pragma once
namespace OrvantisSDK {
class IAdvertisingService;
template <class T>
struct AdvertisingServiceInfo {
    IAdvertisingService* Service = nullptr;
    T* Module = nullptr;
};
}  // namespace OrvantisSDK
