// Sequences: tweens and callbacks laid out on one timeline, played as one tween.
#include "engine/TweenCore.h"

namespace engine {
namespace detail {

// The calls that build a sequence are recorded as ops, and Layout derives the timed items from
// them. Render turns a loop and its progress into a playhead time, and MoveTo brings children and
// callbacks from the old time to the new one.
class SequenceCore : public TweenCore {
public:
    enum class OpKind { Append, Join, Insert, Prepend, Interval, PrependInterval, Callback, InsertCallback, PrependCallback };
    // Time matters for the interval and insert kinds. An op carries either a child or a function,
    // or neither when it is an interval.
    struct Op {
        OpKind kind;
        double time;
        std::shared_ptr<TweenCore> child;
        std::function<void()> fn;
    };
    struct Item {
        double start;
        std::shared_ptr<TweenCore> child;  // or a callback
        std::function<void()> fn;
    };
    // The ops own the children: once adopted, a child is dropped from the manager's list, and
    // these references keep it alive.
    std::vector<Op> ops;
    std::vector<Item> items;
    double seqTime = 0;  // the playhead inside one loop, after the ease
    int lastLoop = 0;
    // While false, the next Render counts as a first pass, which starts at 0 and includes
    // callbacks placed there.
    bool rendered = false;

    static double Length(TweenCore& c) {
        // A nested sequence is laid out first, so the length read below is current.
        c.Layout();
        if (c.Endless()) {
            Log::Warning("Tween: an endless tween inside a sequence plays one loop");
            // An endless child would give the timeline no end. The change stays on the child, so
            // later layouts do not warn again unless its loops are set anew.
            c.loops = 1;
        }
        return c.FullDuration();
    }

    // Rebuilds everything from the ops, so it can run any number of times. Append A (2 s), Join B
    // (1 s), an interval of 0.5 and Append C (1 s) put A and B at 0 and C at 2.5, with a duration
    // of 3.5.
    void Layout() override {
        items.clear();
        double dur = 0;
        double lastStart = 0;
        // Makes room at the front: items, end and lastStart move together, so a later Join still
        // meets the same tween.
        auto shift = [this, &dur, &lastStart](double by) {
            for (Item& it : items) it.start += by;
            dur += by;
            lastStart += by;
        };
        for (Op& op : ops) {
            switch (op.kind) {
                case OpKind::Append: {
                    double len = Length(*op.child);
                    items.push_back({dur, op.child, nullptr});
                    lastStart = dur;
                    dur += len;
                    break;
                }
                // Joins the start of the latest appended, inserted or prepended tween, or 0 if
                // there is none. Only a longer child moves the end, and lastStart stays, so
                // several joins in a row share one start.
                case OpKind::Join:
                    items.push_back({lastStart, op.child, nullptr});
                    dur = std::max(dur, lastStart + Length(*op.child));
                    break;
                case OpKind::Insert:
                    items.push_back({op.time, op.child, nullptr});
                    lastStart = op.time;
                    dur = std::max(dur, op.time + Length(*op.child));
                    break;
                case OpKind::Prepend: {
                    // The shift must come before the insert, or the new item would be moved away
                    // from 0 as well.
                    shift(Length(*op.child));
                    items.insert(items.begin(), Item{0, op.child, nullptr});
                    lastStart = 0;
                    break;
                }
                case OpKind::Interval: dur += op.time; break;
                case OpKind::PrependInterval: shift(op.time); break;
                // The function is copied, not moved, because the op must serve the next layout
                // too.
                case OpKind::Callback: items.push_back({dur, nullptr, op.fn}); break;
                case OpKind::InsertCallback:
                    items.push_back({op.time, nullptr, op.fn});
                    // The timeline is stretched to reach the callback: one inserted at 5 in a 3
                    // second sequence makes it 5 seconds long.
                    dur = std::max(dur, op.time);
                    break;
                // No shift, as a callback takes no time. Being put in front, it runs before the
                // items already at 0, since the sort is stable.
                case OpKind::PrependCallback: items.insert(items.begin(), Item{0, nullptr, op.fn}); break;
            }
        }
        // Time order, so one long step still fires callbacks in order; ties keep the build order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
        duration = dur;
    }

    // A last layout at the start takes in changes made to the children since they were added.
    void Startup() override { Layout(); }
    void Rewound() override {
        // The children are back at their starts; the next pass begins afresh (callbacks at 0 fire again).
        rendered = false;
        seqTime = 0;
        lastLoop = 0;
    }

    // Moves the playhead from one in-loop time to another: children forward
    // in order, backward in reverse order, so the latest one wins on a shared target.
    // Times within kTimeEps of a callback or a start count as on it, as float frame deltas fall a hair short.
    void MoveTo(double from, double to, bool fire, bool inclusiveStart) {
        constexpr double eps = kTimeEps;
        // Equal times count as forward, so a pass from 0 to 0 can still fire a callback at 0.
        bool forward = to >= from;
        size_t n = items.size();
        for (size_t k = 0; k < n; ++k) {
            Item& it = items[forward ? k : n - 1 - k];
            if (it.fn) {
                // A silent pass skips callbacks but still moves the children.
                if (!fire) continue;
                double c = it.start;
                // The starting time is left out and the end is included, so a callback on the
                // border of two passes fires once: 0.9 to 1.0 fires one at 1.0, and 1.0 to 1.1
                // does not. inclusiveStart lifts this for the start of a loop.
                bool hit = forward ? ((c > from + eps && c <= to + eps) || (inclusiveStart && std::fabs(c - from) <= eps))
                                   : (c >= to - eps && c < from - eps);
                if (hit) {
                    it.fn();
                    // The callback may have killed this sequence, and then no further item may
                    // run.
                    if (killed) return;
                }
                continue;
            }
            TweenCore* c = it.child.get();
            if (c->killed) continue;
            // The child's own time, held within its length: for a 2 second child starting at 1,
            // playhead 2.5 gives 1.5 and playhead 4 gives 2.
            double local = std::clamp(to - it.start, 0.0, c->FullDuration());
            if (!c->touched) {
                // An untouched child waits until the playhead arrives, so what it reads from its
                // target at startup is the value of that moment.
                if (to + eps < it.start) continue;  // not reached yet
            } else if (c->position == local) {
                // A child already in place is not written again, so a finished one does not
                // overwrite a later tween on the same target.
                continue;
            }
            c->GotoPosition(local, fire);
            if (killed) return;
        }
    }

    void Render(int loop, double u, bool fire) override {
        double d = duration;
        double to = 0;
        if (d > 0) {
            // An ease may overshoot, but the playhead must stay on the timeline. With a zero
            // duration it stays at 0, where the first pass can still fire callbacks.
            double e = std::clamp(Eased(loop, u), 0.0, 1.0);
            to = e >= 1 ? d : e * d;
        }
        if (!rendered) {
            rendered = true;
            MoveTo(0, to, fire, true);
        } else if (loop == lastLoop) {
            MoveTo(seqTime, to, fire, false);
        } else if (loopType == LoopType::Yoyo) {
            // Through the turn between the two loops.
            bool odd = lastLoop & 1;
            // Even loops run forward and odd ones back, so leaving loop 0 for loop 1 turns at the
            // end. With a duration of 2, going from 1.8 to 1.7 moves 1.8 to 2, then 2 to 1.7, and
            // callbacks near the end are met both ways.
            double turn = loop > lastLoop ? (odd ? 0 : d) : (odd ? d : 0);
            MoveTo(seqTime, turn, fire, false);
            if (!killed) MoveTo(turn, to, fire, false);
        } else if (loop > lastLoop) {
            // Finish the loop, rewind silently, play the new one from its start.
            MoveTo(seqTime, d, fire, false);
            // The rewind puts children back to 0 so they can play again, and the inclusive pass
            // after it lets callbacks at 0 fire in each new loop.
            if (!killed) MoveTo(d, 0, false, false);
            if (!killed) MoveTo(0, to, fire, true);
        } else {
            MoveTo(seqTime, to, fire, false);
        }
        seqTime = to;
        lastLoop = loop;
    }

    // Children are marked too, so handles to them turn inactive. The ops and items stay until
    // Release, because MoveTo may still be walking them.
    void MarkKilled() override {
        TweenCore::MarkKilled();
        for (Op& op : ops)
            if (op.child) op.child->MarkKilled();
    }
    void Release() override {
        TweenCore::Release();
        for (Op& op : ops)
            if (op.child) {
                op.child->MarkKilled();
                op.child->Release();
            }
        ops.clear();
        items.clear();
    }

    bool CanBuild() const {
        // Once the sequence has been touched, its timeline is closed to new items.
        if (touched || killed) {
            Log::Error("Sequence: add to a sequence only before it plays");
            return false;
        }
        return true;
    }
    bool Adopt(const std::shared_ptr<TweenCore>& c) {
        if (!c) return false;
        if (c.get() == this || c->parent || c->touched || c->killed) {
            Log::Error("Sequence: only a fresh tween of no other sequence can be added");
            return false;
        }
        // If c is already above this sequence, adopting it would close a ring and Layout would
        // recurse without end. With B inside A, adding A to B is refused here.
        for (TweenCore* p = parent; p; p = p->parent)
            if (p == c.get()) {
                Log::Error("Sequence: a sequence cannot contain itself");
                return false;
            }
        // A plain back pointer: the sequence owns the child, not the other way round.
        c->parent = this;
        ++tweenLeaves;  // it leaves the manager's list
        return true;
    }
    void AddOp(Op op) {
        ops.push_back(std::move(op));
        // Laying out after every op keeps the duration current while building. An outer sequence
        // takes in the new length at its own next layout.
        Layout();
    }
};

}  // namespace detail

using detail::TweenCore;

// ---------------------------------------------------------------- sequence building

namespace {
// Gives nullptr for an empty handle, for a core that is no sequence and for one closed to
// building, so the build calls below then leave the sequence as it is.
detail::SequenceCore* Buildable(const std::shared_ptr<TweenCore>& c) {
    if (!c) return nullptr;
    auto* s = dynamic_cast<detail::SequenceCore*>(c.get());
    return s && s->CanBuild() ? s : nullptr;
}
using OpKind = detail::SequenceCore::OpKind;
}  // namespace

Sequence& Sequence::Append(const TweenHandle& t) {
    // Adopt comes first, so a refused tween leaves no op behind and the chain goes on unchanged.
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Append, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Join, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core()))
        s->AddOp({OpKind::Insert, std::max(0.f, atSeconds), t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Prepend, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // A negative interval counts as 0, so it cannot pull the end back over earlier items.
    if (auto* s = Buildable(core_)) s->AddOp({OpKind::Interval, std::max(0.f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Buildable(core_)) s->AddOp({OpKind::PrependInterval, std::max(0.f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // Empty functions are dropped here because MoveTo takes an item without a function for a child
    // and would follow a null pointer.
    if (auto* s = Buildable(core_); s && fn) s->AddOp({OpKind::Callback, 0, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = Buildable(core_); s && fn)
        s->AddOp({OpKind::InsertCallback, std::max(0.f, atSeconds), nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (auto* s = Buildable(core_); s && fn) s->AddOp({OpKind::PrependCallback, 0, nullptr, std::move(fn)});
    return *this;
}

namespace tween {

Sequence NewSequence() {
    TweenManager* m = detail::CurrentTweenManager();
    if (!m) return {};
    auto c = std::make_shared<detail::SequenceCore>();
    // With a linear ease the children play at their own pace, unless an ease is set on the
    // sequence later.
    c->ease = Ease::Linear;
    m->Add(c);
    return Sequence(std::move(c));
}

}  // namespace tween
}  // namespace engine
