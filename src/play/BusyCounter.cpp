/*
 * Passes each change of a busy counter through one assignment, which stops it at 0 and, in debug
 * builds, logs that counter's first drop below it.
 */
#include "play/BusyCounter.h"

#include <string>

#include "engine/Log.h"

namespace game {

BusyCounter& BusyCounter::operator=(int value) {
    if (value < 0) {
        Underflow();
        value = 0;
    }
    value_ = value;
    return *this;
}

BusyCounter& BusyCounter::operator+=(int n) { return *this = value_ + n; }

void BusyCounter::Underflow() {
#ifndef NDEBUG
    if (reported_) return;
    reported_ = true;
    engine::Log::Error(std::string("FennickGame GameMain: busy counter ") + name_ +
                       " lowered below 0 (a lower without its raise); kept at 0");
#endif
}

}  // namespace game
