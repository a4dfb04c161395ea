// Key comparers and the integer-keyed and read-only dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>

#include "engine/Log.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "foundation/EnumComparer.h"
#include "foundation/IntKeyComparer.h"
#include "foundation/ReadOnlyDictionary.h"
#include "foundation/Side.h"

using game::Side;

namespace {

// A key's hash is its plain integer value, with the sign kept, so -3 hashes to -3 and
// Side::BottomLeft to 8.
TEST(KeyComparers, HashIsTheValueAndWorksInStandardMaps) {
    auto& ints = game::IntKeyComparer::Instance();
    EXPECT_EQ(&ints, &game::IntKeyComparer::Instance());
    EXPECT_TRUE(ints.Equals(-3, -3));
    EXPECT_FALSE(ints.Equals(3, -3));
    EXPECT_EQ(ints.GetHashCode(-3), -3);

    const auto& sides = game::EnumComparer<Side>::Instance();
    EXPECT_EQ(sides.GetHashCode(Side::BottomLeft), 8);
    EXPECT_TRUE(sides.Equals(Side::Top, static_cast<Side>(1)));
    // The comparer is passed twice because the map takes hashing and equality as separate
    // parameters, and this one type serves as both. The second write to Side::Top must find the
    // first entry, leaving two entries instead of three.
    std::unordered_map<Side, int, game::EnumComparer<Side>, game::EnumComparer<Side>> near;
    near[Side::Top] = 1;
    near[Side::Left] = 4;
    near[Side::Top] = 2;
    EXPECT_EQ(near.size(), 2u);
    EXPECT_EQ(near.at(Side::Top), 2);
}

// Side::Right has the value 3, so the enum and the integer reach the same entry. A second Add
// under either form is refused and keeps the first value.
TEST(DictEnumKeyGenericVal, EnumAndIntegerKeysMeetAndAbsentKeysAreSafe) {
    game::DictEnumKeyGenericVal<std::string> dict;
    EXPECT_TRUE(dict.Add(Side::Right, "right"));
    EXPECT_TRUE(dict.ContainsKey(3));
    EXPECT_EQ(dict.Get(3), "right");
    EXPECT_EQ(dict.Find(Side::Left), nullptr);

    // Capturing starts here, so the messages checked below come from the refused Add and the
    // failed Get, not from the Find above.
    engine::LogCapture log;
    EXPECT_FALSE(dict.Add(3, "again"));
    EXPECT_EQ(dict.Get(Side::Right), "right");
    EXPECT_EQ(dict.Get(Side::Left), "");
    EXPECT_TRUE(log.Contains("FennickGame DictEnumKeyGenericVal Add"));
    EXPECT_TRUE(log.Contains("FennickGame DictEnumKeyGenericVal Get"));
    // Starts non-empty so that a failed lookup that cleared the output would be noticed.
    std::string out = "untouched";
    EXPECT_FALSE(dict.TryGetValue(Side::Left, out));
    EXPECT_EQ(out, "untouched");
}

// The name tables: built from pairs, a repeated kind keeps its first name,
// and a kind without one reads as empty text without a log line.
TEST(DictEnumKeyGenericVal, NameTablesFromPairs) {
    constexpr std::pair<Side, std::string_view> names[] = {{Side::Top, "up"}, {Side::Left, "left"}, {Side::Top, "again"}};
    engine::LogCapture log;
    const auto table = game::DictEnumKeyGenericVal<std::string>::FromPairs(names);
    // The one error comes from the repeated Side::Top: three pairs go in and two entries remain.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.GetOrEmpty(Side::Top), "up");
    EXPECT_EQ(table.GetOrEmpty(4), "left");
    EXPECT_EQ(table.GetOrEmpty(Side::Bottom), "");
    // Still one, so the lookup of the absent Side::Bottom added no error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The view reads the source map itself and holds no copy, so the source has to outlive it;
// declaring the source first ensures that here.
TEST(ReadOnlyDictionary, ReadsThroughAndRefusesChanges) {
    std::unordered_map<std::string, int> source{{"a", 1}};
    game::ReadOnlyDictionary<std::string, int> view(source);
    source["b"] = 2;  // later changes show through the view
    EXPECT_EQ(view.Count(), 2);
    int value = 0;
    EXPECT_TRUE(view.TryGetValue("b", value));
    EXPECT_EQ(value, 2);

    engine::LogCapture log;
    EXPECT_FALSE(view.Add("c", 3));
    EXPECT_FALSE(view.Set("a", 9));
    EXPECT_FALSE(view.Remove("a"));
    EXPECT_FALSE(view.Clear());
    // Each of the four refused calls logs one error, whether its key exists ("a") or not ("c").
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("This dictionary is read-only"));
    // Compares the whole map, so a call that returned false but still changed an entry would fail
    // here.
    EXPECT_EQ(source, (std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}}));
}

}  // namespace
