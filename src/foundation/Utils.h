#pragma once
// The game's static helpers: side lists and side geometry, rescue-figure
// footprints, number and duration texts, Unix-time conversions, the
// quadratic Bezier point, in-place shuffling, two frame routines, and
// renderer and particle toggles over object trees.
#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "foundation/RescueGingerManSize.h"
#include "foundation/Side.h"

namespace game {

class Utils {
public:
    static constexpr std::array<Side, 8> allSides = {Side::Top,         Side::Bottom,    Side::Right,
                                                     Side::Left,        Side::TopLeft,   Side::TopRight,
                                                     Side::BottomRight, Side::BottomLeft};
    static constexpr std::array<Side, 4> straightSides = {Side::Top, Side::Bottom, Side::Right, Side::Left};
    static constexpr std::array<Side, 4> slantedSides = {Side::TopLeft, Side::TopRight, Side::BottomRight,
                                                         Side::BottomLeft};
    // Whole number with group separators, as the invariant culture writes it: 1,234,567.
    static constexpr std::string_view strCurrencyHeader = "{0:#,0}";
    // 1970-01-01 00:00:00 UTC.
    static constexpr engine::DateTime Epoch{};

    // Side geometry; y grows upwards.
    static Side MirrorSide(Side side);
    static int SideOffsetX(Side side);
    static int SideOffsetY(Side side);
    static Side SideHorizontal(Side side);
    static Side SideVertical(Side side);
    static bool IsDiagonalSide(Side side);

    // The size named "Size{width}x{height}", Null when there is none.
    static RescueGingerManSize GetRescueGingerManSize(int width, int height);
    // 0 for Null and for values outside the enumeration.
    static int GetRescueGingerManSizeWidth(RescueGingerManSize size);
    static int GetRescueGingerManSizeHeight(RescueGingerManSize size);

    // The number rounded to a whole number (halves away from zero) with group
    // separators; a double keeps 15 significant digits, as the culture's
    // formatter does.
    static std::string GetCurrencyNumberString(int32_t value);
    static std::string GetCurrencyNumberString(uint32_t value);
    static std::string GetCurrencyNumberString(int64_t value);
    static std::string GetCurrencyNumberString(double value);

    // "mm:ss" under an hour, "hh:mm:ss" under a day, else "Nd:hh:mm:ss".
    // A negative time reads as 0 (a countdown that has run out).
    static std::string GetTimeFormat(int seconds);

    // Whole seconds from Epoch, truncated toward zero. The value is taken as it
    // is, with no time-zone conversion; results beyond the 32-bit range clamp.
    static int32_t ConvertToTimestamp(const engine::DateTime& value);
    // The same span in 64 bits, unclamped: whole seconds over the whole
    // date range (a float would be minutes off for present-day dates).
    static int64_t ConvertToTimestampDouble(const engine::DateTime& value);
    // Epoch plus the seconds (to the millisecond), as a UTC date-time.
    // Non-finite values and results outside years 1..9999 give Epoch.
    static engine::DateTime UnixTimeStampToDateTime(double seconds);

    // Quadratic Bezier point; t is clamped to 0..1.
    static engine::Vector3 Bezier(float t, engine::Vector3 start, engine::Vector3 control, engine::Vector3 target);

    // Fisher-Yates from the back, drawing from the game's random source so a
    // seed replays the order.
    template <class List>
    static void Shuffle(List& list) {
        int n = static_cast<int>(list.size());
        engine::Random& random = engine::Random::Global();
        while (n > 1) {
            int k = random.Range(0, n);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }
    template <class List>
    static void Shuffle(List* list) {
        if (list) Shuffle(*list);
    }

    // Ends on the first frame after the predicate has held, without a break,
    // for more than `delay` seconds of unscaled time. A negative delay ends at
    // once without asking the predicate; an empty predicate logs and ends.
    static engine::Routine WaitFor(std::function<bool()> predicate, float delay);
    // For `flyingTime` seconds of game time, turns the object about its own z
    // axis each frame so that its up direction follows its velocity.
    static engine::Routine LookAtTarget(engine::Ref<engine::GameObject> target, float flyingTime);

    // The text resource at the path; empty text when there is none.
    static std::string GetResourcesStringFile(std::string_view path);

    // Every sprite renderer of the object and all its descendants, inactive ones included.
    static void EnableAllSpriteRenderer(engine::GameObject* obj);
    // The object's own sprite renderers and those of its active descendants;
    // renderers under inactive descendants keep their state.
    static void DisableAllSpriteRenderer(engine::GameObject* obj);

    // Helpers kept for completeness; the game itself does not call them.

    // A copy with the character at index replaced; the text itself when the
    // index is negative or at or past its end.
    static std::string StringReplaceAt(std::string_view text, int index, char replacement);
    // The members of a JSON object text; empty (with a log line) when it is not one.
    static std::unordered_map<std::string, nlohmann::json> JsonToDict(std::string_view text);
    // Form fields, one per non-null member, the value as text; an empty form
    // gets the field "this post is null" with value 0.
    using WebFormFields = std::vector<std::pair<std::string, std::string>>;
    static WebFormFields JsonToWWWForm(std::string_view text);
    // The layer of the object and its active descendants.
    static void SetLayers(engine::GameObject* obj, int layer);
    // Plays every particle system of the object and its active descendants.
    static void PlayChildrenParticleSystem(engine::GameObject* obj);
    // The same, each cleared and rewound to its start first.
    static void RestartChildrenParticleSystem(engine::GameObject* obj);
    // Devices here have no vibration motor.
    static void StartVibrate() {}
    // Nothing in the game packs folders; kept as empty operations.
    static void CompressDirectory(std::string_view /*sourceDir*/, std::string_view /*targetFile*/) {}
    static void DecompressToDirectory(std::string_view /*sourceFile*/, std::string_view /*targetDir*/) {}
    // True when the device's system version is at least the target ("a.b.c");
    // the device text may start with "iPhone OS " or "iOS ".
    static bool IsEqualOrHighlIOSVersion(std::string_view targetVersion, std::string_view deviceSystemVersion);
};

}  // namespace game
