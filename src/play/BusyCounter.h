#pragma once
// One busy counter of the level controller. Work raises it when it starts
// and lowers it when it ends; the controller's predicates test it for
// exactly 0. A lower without its raise would leave it below 0 and freeze the
// level for good, so it stops at 0 instead, and debug builds report the
// first such lower of each counter.
namespace game {

class BusyCounter {
public:
    explicit BusyCounter(const char* name) : name_(name) {}
    BusyCounter(const BusyCounter&) = delete;
    BusyCounter& operator=(const BusyCounter&) = delete;

    operator int() const { return value_; }
    int value() const { return value_; }
    const char* name() const { return name_; }

    // A negative value is a lower below 0 as well.
    BusyCounter& operator=(int value);
    BusyCounter& operator+=(int n);
    BusyCounter& operator-=(int n) { return *this += -n; }
    BusyCounter& operator++() { return *this += 1; }
    BusyCounter& operator--() { return *this -= 1; }
    int operator++(int) {
        int old = value_;
        *this += 1;
        return old;
    }
    int operator--(int) {
        int old = value_;
        *this -= 1;
        return old;
    }

private:
    void Underflow();

    const char* name_;
    int value_ = 0;
    bool reported_ = false;
};

}  // namespace game
