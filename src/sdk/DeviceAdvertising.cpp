/*
 * Holds one simulated device whose identifier and tracking choice are packed into an answer and
 * posted to the main-thread queue.
 */
#include "sdk/DeviceAdvertising.h"

#include <cstdlib>
#include <utility>

#include "engine/MainThreadQueue.h"

namespace sdk {

DeviceAdvertising& DeviceAdvertising::Instance() {
    static DeviceAdvertising device;
    return device;
}

DeviceAdvertising::DeviceAdvertising() { Reset(); }

void DeviceAdvertising::Reset() {
    const char* id = std::getenv("MATCH3_ADVERTISING_ID");
    advertisingId = id ? id : "";
    trackingEnabled = true;
    requestCount = 0;
}

void DeviceAdvertising::Request(std::function<void(const AdvertisingAnswer&)> answer) {
    ++requestCount;
    if (!answer) return;
    AdvertisingAnswer a;
    a.id = advertisingId;
    // Without an identifier tracking is reported as off, even while the device's own setting is
    // true.
    a.trackingEnabled = !advertisingId.empty() && trackingEnabled;
    if (advertisingId.empty()) a.error = "this device has no advertising identifier";
    // The answer is already filled in, so changing advertisingId before the next frame doesn't
    // alter it.
    engine::MainThreadQueue::Current()->Post([answer = std::move(answer), a = std::move(a)] { answer(a); });
}

}  // namespace sdk
