#pragma once
// The window's frame timing: each frame steps the world by the real time
// since the previous one, capped (a stall, a dragged window, a debugger
// stop never lets the game jump ahead), and waits so frames come at the
// game's target frame rate, which the game switches while it runs.
namespace window {

class FrameClock {
public:
    static constexpr double kMaxStep = 0.1;

    explicit FrameClock(double maxStep = kMaxStep) : maxStep_(maxStep) {}

    // Starts a frame at `now` (seconds) and returns its step. The first
    // frame steps one frame interval.
    double BeginFrame(double now, int targetFrameRate);
    // Seconds to wait at `now` until the next frame is due (0 when late).
    double WaitAfter(double now) const;

    static double Interval(int targetFrameRate);

private:
    double maxStep_;
    bool started_ = false;
    double last_ = 0;
    double due_ = 0;
};

}  // namespace window
