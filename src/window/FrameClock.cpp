#include "window/FrameClock.h"

#include <algorithm>

namespace window {

double FrameClock::Interval(int targetFrameRate) { return 1.0 / std::clamp(targetFrameRate, 1, 1000); }

double FrameClock::BeginFrame(double now, int targetFrameRate) {
    const double interval = Interval(targetFrameRate);
    double step = started_ ? std::clamp(now - last_, 0.0, maxStep_) : interval;
    // Frames are due on a steady beat; after falling behind by more than a frame the beat starts over.
    due_ = started_ && now <= due_ + interval ? due_ + interval : now + interval;
    started_ = true;
    last_ = now;
    return std::min(step, maxStep_);
}

double FrameClock::WaitAfter(double now) const { return started_ ? std::max(0.0, due_ - now) : 0.0; }

}  // namespace window
