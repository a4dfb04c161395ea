// The listener list that lower floors tell the game above through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Listeners.h"

namespace {

TEST(Listeners, EachChangeReachesTheListenersInTheOrderTheyCame) {
    game::Listeners<int, std::string> list;
    std::vector<std::string> heard;
    const int first = list.Add([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    const int second = list.Add([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    list.Notify(1, "x");
    list.Remove(first);
    list.Remove(first);  // a second removal changes nothing
    list.Notify(2, "y");
    list.Remove(second);
    list.Notify(3, "z");
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
}

// A listener that removes another, or adds one, while the list is called.
TEST(Listeners, ChangesDuringACallTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    game::Listeners<> list;
    std::vector<std::string> heard;
    int second = 0;
    list.Add([&] {
        heard.push_back("a");
        list.Remove(second);
        list.Add([&] { heard.push_back("c"); });
    });
    second = list.Add([&] { heard.push_back("b"); });
    list.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    heard.clear();
    list.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
}

}  // namespace
