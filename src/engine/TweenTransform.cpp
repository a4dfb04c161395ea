// Tweens of a Transform: position, scale and rotation.
#include "engine/TweenCore.h"

#include "engine/Transform.h"

namespace engine {

using namespace detail;

namespace {

// Position and scale tweens write straight to the transform on every step
// (the std::function setter stays for From, which runs once). The target is
// the transform, so it is alive whenever a step renders.
template <void (Transform::*Write)(Vector3)>
class TransformVectorCore final : public ValueCore<Vector3> {
public:
    Transform* transform = nullptr;
    // The setter is a template argument, so each step calls it directly, without going through a
    // std::function.
    void Render(int loop, double u, bool) override { (transform->*Write)(ValueAt(loop, u)); }
};

// Read and Write must be a matching pair, such as localPosition with SetLocalPosition, or the
// start and the end would be in different spaces.
template <Vector3 (Transform::*Read)() const, void (Transform::*Write)(Vector3)>
Tween TransformVectorTween(Transform* t, Vector3 to, float duration) {
    auto c = std::make_shared<TransformVectorCore<Write>>();
    c->transform = t;
    // Stored here, not called: making the tween does not read the transform in this function.
    c->get = [t] { return (t->*Read)(); };
    c->set = [t](Vector3 v) { (t->*Write)(v); };
    c->given = to;
    return RegisterTween(std::move(c), duration, t);
}

// Axis 0 is x, 1 is y and anything else z. The tween runs on a single float, and local picks the
// space for both reading and writing.
Tween MoveAxis(Transform* t, int axis, bool local, float to, float duration, bool snapping) {
    Tween tw = ValueTween<float>(
        t,
        [t, axis, local] {
            Vector3 p = local ? t->localPosition() : t->position();
            return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        },
        [t, axis, local](float v) {
            // The whole position is read again at each write and one component replaced, so tweens
            // on other axes can run at the same time. A MoveX writing 3 over (1, 5, 0) gives (3,
            // 5, 0) and keeps the y set by a MoveY.
            Vector3 p = local ? t->localPosition() : t->position();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            if (local)
                t->SetLocalPosition(p);
            else
                t->SetPosition(p);
        },
        to, duration);
    // If no tween was registered, SetSnapping leaves the empty handle as it is and returns it.
    return tw.SetSnapping(snapping);
}

// Axis 0 is x and anything else y.
Tween ScaleAxis(Transform* t, int axis, float to, float duration) {
    return ValueTween<float>(
        t, [t, axis] { return axis == 0 ? t->localScale().x : t->localScale().y; },
        [t, axis](float v) {
            // Reading the scale afresh keeps the other components as they are now, not as they
            // were when the tween was made.
            Vector3 s = t->localScale();
            (axis == 0 ? s.x : s.y) = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

// T chooses the form: a float turns z alone, a Vector3 sets all three Euler angles. The branch is
// taken at compile time, because the getters and setters have different types.
template <class T>
Tween RotateImpl(Transform* t, T to, float duration, RotateMode mode, bool local) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    // Marks the value as an angle, so that the mode set next applies to it.
    c->rotation = true;
    c->rotateMode = mode;
    c->given = to;
    if constexpr (std::is_same_v<T, float>) {
        c->get = [t, local] { return (local ? t->localEulerAngles() : t->eulerAngles()).z; };
        c->set = [t, local](float z) {
            // x and y are read back at each write and passed on with the new z.
            Vector3 e = local ? t->localEulerAngles() : t->eulerAngles();
            e.z = z;
            if (local)
                t->SetLocalEulerAngles(e);
            else
                t->SetEulerAngles(e);
        };
    } else {
        // The Vector3 form replaces all three angles, so it needs no read before the write.
        c->get = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
        c->set = [t, local](Vector3 e) {
            if (local)
                t->SetLocalEulerAngles(e);
            else
                t->SetEulerAngles(e);
        };
    }
    return RegisterTween(std::move(c), duration, t);
}

}  // namespace

namespace tween {

Tween Move(Arg<Transform> t, Vector3 to, float duration, bool snapping) {
    // The check comes before the pointer is used, and a missing target gives an empty handle, on
    // which further option calls do nothing. The string is the name of the call.
    if (MissingTarget(t, "Move")) return {};
    Transform* tr = t.ptr;
    return TransformVectorTween<&Transform::position, &Transform::SetPosition>(tr, to, duration).SetSnapping(snapping);
}

Tween MoveX(Arg<Transform> t, float to, float duration, bool snapping) {
    // The false selects world space; the LocalMove calls below pass true. The axis number must
    // match the letter in the name.
    return MissingTarget(t, "MoveX") ? Tween{} : MoveAxis(t.ptr, 0, false, to, duration, snapping);
}
Tween MoveY(Arg<Transform> t, float to, float duration, bool snapping) {
    return MissingTarget(t, "MoveY") ? Tween{} : MoveAxis(t.ptr, 1, false, to, duration, snapping);
}
Tween MoveZ(Arg<Transform> t, float to, float duration, bool snapping) {
    return MissingTarget(t, "MoveZ") ? Tween{} : MoveAxis(t.ptr, 2, false, to, duration, snapping);
}

// Start and end are both in local space, so the tween keeps to its parent if that moves meanwhile.
Tween LocalMove(Arg<Transform> t, Vector3 to, float duration, bool snapping) {
    if (MissingTarget(t, "LocalMove")) return {};
    Transform* tr = t.ptr;
    return TransformVectorTween<&Transform::localPosition, &Transform::SetLocalPosition>(tr, to, duration)
        .SetSnapping(snapping);
}

Tween LocalMoveX(Arg<Transform> t, float to, float duration, bool snapping) {
    return MissingTarget(t, "LocalMoveX") ? Tween{} : MoveAxis(t.ptr, 0, true, to, duration, snapping);
}
Tween LocalMoveY(Arg<Transform> t, float to, float duration, bool snapping) {
    return MissingTarget(t, "LocalMoveY") ? Tween{} : MoveAxis(t.ptr, 1, true, to, duration, snapping);
}
Tween LocalMoveZ(Arg<Transform> t, float to, float duration, bool snapping) {
    return MissingTarget(t, "LocalMoveZ") ? Tween{} : MoveAxis(t.ptr, 2, true, to, duration, snapping);
}

Tween Scale(Arg<Transform> t, Vector3 to, float duration) {
    // Scale tweens take no snapping flag, so the handle is returned straight from registration.
    if (MissingTarget(t, "Scale")) return {};
    Transform* tr = t.ptr;
    return TransformVectorTween<&Transform::localScale, &Transform::SetLocalScale>(tr, to, duration);
}

// Forwards to the vector form, which also does the target check.
Tween Scale(Arg<Transform> t, float uniform, float duration) { return Scale(t, Vector3{uniform, uniform, uniform}, duration); }

Tween ScaleX(Arg<Transform> t, float to, float duration) {
    return MissingTarget(t, "ScaleX") ? Tween{} : ScaleAxis(t.ptr, 0, to, duration);
}
Tween ScaleY(Arg<Transform> t, float to, float duration) {
    return MissingTarget(t, "ScaleY") ? Tween{} : ScaleAxis(t.ptr, 1, to, duration);
}

// The overload decides what is turned: a single float writes z and keeps x and y, a Vector3 drives
// all three.
Tween Rotate(Arg<Transform> t, float z, float duration, RotateMode mode) {
    return MissingTarget(t, "Rotate") ? Tween{} : RotateImpl<float>(t.ptr, z, duration, mode, false);
}
Tween Rotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode) {
    return MissingTarget(t, "Rotate") ? Tween{} : RotateImpl<Vector3>(t.ptr, euler, duration, mode, false);
}
// Reads and writes local angles, chosen by the last argument; the mode is passed on just as in
// Rotate.
Tween LocalRotate(Arg<Transform> t, float z, float duration, RotateMode mode) {
    return MissingTarget(t, "LocalRotate") ? Tween{} : RotateImpl<float>(t.ptr, z, duration, mode, true);
}
Tween LocalRotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode) {
    return MissingTarget(t, "LocalRotate") ? Tween{} : RotateImpl<Vector3>(t.ptr, euler, duration, mode, true);
}

}  // namespace tween
}  // namespace engine
