// Tweens of plain values: through a getter and a setter, a float handed to a
// callback, and timers.
#include "engine/TweenCore.h"

namespace engine::tween {

using namespace detail;

namespace detail_values {
// The null first argument is where the tweens of drawn objects pass their component; these have no
// such object. Whatever the getter and setter capture must therefore outlive the tween. The
// overload is chosen by value type.
Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return ValueTween<float>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return ValueTween<Vector2>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return ValueTween<Vector3>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return ValueTween<Color>(nullptr, std::move(get), std::move(set), end, duration);
}
}  // namespace detail_values

Tween Float(float from, float to, float duration, std::function<void(float)> fn) {
    auto c = std::make_shared<detail::ValueCore<float>>();
    c->set = std::move(fn);
    // Stands in for a read: the start value comes from `from`.
    c->get = [] { return 0.f; };
    c->start = from;
    c->end = to;
    c->fromSet = true;  // both ends known; nothing to read
    Tween t = RegisterTween(std::move(c), duration, nullptr);
    // RegisterTween can give back an empty tween, so it is tested before core() is used. Linear
    // makes the value follow time evenly: from 0 to 10, fn gets 5 at the halfway point.
    if (t) t.core()->ease = Ease::Linear;
    return t;
}

Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    // The core has no duration, so the wait comes wholly from the delay and fn runs at completion.
    Tween t = RegisterTween(std::make_shared<detail::EmptyCore>(), 0, nullptr);
    if (!t) return t;
    t.core()->ease = Ease::Linear;
    return t.SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(fn));
}

}  // namespace engine::tween
