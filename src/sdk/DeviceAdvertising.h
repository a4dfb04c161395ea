#pragma once
// The device's advertising identifier, as the platform hands it out: asked
// for once, answered later. Like the platform, the local device answers on
// its own time: the answer is posted to the engine's main-thread queue and
// reaches the caller in the next frame, on the main thread.
//
// The local device has the id of the setting MATCH3_ADVERTISING_ID (read
// when the device is first used and at Reset); a desktop has none, so by
// default the answer is an empty id with the reason.
//
//   sdk::DeviceAdvertising& device = sdk::DeviceAdvertising::Instance();
//   device.advertisingId = "0f3c...";   // a device that has one
//   device.Request([](const sdk::AdvertisingAnswer& a) { ... });
#include <functional>
#include <string>

namespace sdk {

struct AdvertisingAnswer {
    std::string id;  // empty when the device has none
    bool trackingEnabled = false;
    std::string error;  // why there is no id
};

class DeviceAdvertising {
public:
    static DeviceAdvertising& Instance();

    // Controls of the simulation.
    std::string advertisingId;     // empty: the device has none
    bool trackingEnabled = true;   // the player allows ad tracking

    // Asks for the id; `answer` runs once, on the main thread, in the next
    // frame of the current world (never when that world ends first).
    void Request(std::function<void(const AdvertisingAnswer&)> answer);
    int requestCount = 0;

    // Back to the start-up state: the id of the setting, counts cleared.
    void Reset();

private:
    DeviceAdvertising();
};

}  // namespace sdk
