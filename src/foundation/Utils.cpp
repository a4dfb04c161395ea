/*
 * Implements stateless helpers that share a few file-local functions. Finite numbers become a bare
 * run of digits first, and GroupDigits then adds the sign and separators. Footprint lookups in
 * both directions search the one kSizes table, and the horizontal and vertical side queries are
 * built on the side offsets. The renderer and layer walks recurse through active children, while
 * WaitFor and LookAtTarget are coroutines that advance once per frame and keep their progress in
 * local variables.
 */
#include "foundation/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {
namespace {

struct SizeEntry {
    RescueGingerManSize size;
    int width;
    int height;
};
// The single source for both lookup directions, so a new footprint needs just one row here. Width
// and height are not interchangeable: 1 by 2 and 2 by 1 are separate sizes.
constexpr std::array<SizeEntry, 8> kSizes = {{
    {RescueGingerManSize::Size1x2, 1, 2},
    {RescueGingerManSize::Size2x1, 2, 1},
    {RescueGingerManSize::Size2x4, 2, 4},
    {RescueGingerManSize::Size4x2, 4, 2},
    {RescueGingerManSize::Size3x6, 3, 6},
    {RescueGingerManSize::Size6x3, 6, 3},
    {RescueGingerManSize::Size4x8, 4, 8},
    {RescueGingerManSize::Size8x4, 8, 4},
}};

// Gives nullptr for a size without a row, Null included, which the width and height getters turn
// into 0.
const SizeEntry* FindSize(RescueGingerManSize size) {
    for (const SizeEntry& e : kSizes)
        if (e.size == size) return &e;
    return nullptr;
}

// Inserts a ',' between every group of three digits of a plain digit run.
std::string GroupDigits(const std::string& digits, bool negative) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits still to come are a multiple of three. For
        // "1234567" that is at i = 1 (six left) and i = 4 (three left), giving "1,234,567"; the i
        // > 0 test prevents a leading comma in "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// The whole-number digits of |value| after rounding to 15 significant
// digits and then, half away from zero, to the units place.
std::string WholeDigits(double magnitude) {
    char buf[40];
    // One digit before the point and 14 after make the 15 significant digits; the loop below drops
    // the point, so mantissa[n] is the digit at place n.
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);  // d.dddddddddddddde+XX
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa.push_back(*p);
    int exponent = *p ? std::atoi(p + 1) : 0;
    int intCount = exponent + 1;  // digits before the decimal point
    // Below 1 there are no whole digits to copy. 0.5 has intCount 0 and first digit 5, so it gives
    // "1"; 0.05 has intCount -1 and gives "0".
    if (intCount <= 0) return intCount == 0 && mantissa[0] >= '5' ? "1" : "0";
    std::string digits = mantissa.substr(0, std::min<std::size_t>(intCount, mantissa.size()));
    // Numbers with more than 15 whole digits are filled up with zeros: 1e20 has 21 digits, 15 from
    // the mantissa and 6 added here.
    digits.append(intCount > static_cast<int>(digits.size()) ? intCount - digits.size() : 0, '0');
    if (intCount < static_cast<int>(mantissa.size()) && mantissa[intCount] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        // Carries the rounding through trailing nines. 999.5 has the digits "999" followed by a 5;
        // all three turn to 0, i ends at -1, and a leading 1 makes "1000".
        for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    return digits;
}

std::string TwoDigits(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// An inactive child ends the walk for its whole branch, so an active object below it is not
// reached either. The starting object is handled whatever its own active flag says.
void DisableSpritesUnder(engine::GameObject& obj) {
    for (auto* r : obj.GetComponents<engine::SpriteRenderer>()) r->SetEnabled(false);
    for (engine::Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) DisableSpritesUnder(child->gameObject());
}

void SetLayersUnder(engine::GameObject& obj, int layer) {
    obj.SetLayer(layer);
    for (engine::Transform* child : obj.transform().children())
        if (child->gameObject().activeSelf()) SetLayersUnder(child->gameObject(), layer);
}

// Up to three dot-separated numbers; missing or unreadable parts count 0.
std::array<int, 3> VersionParts(std::string_view text) {
    std::array<int, 3> parts{0, 0, 0};
    for (int i = 0; i < 3 && !text.empty(); ++i) {
        std::size_t dot = text.find('.');
        std::optional<int64_t> v = engine::json::TryParseInt64(text.substr(0, dot));
        // Clamped before the cast, so an oversized part stays the largest int instead of wrapping
        // to a smaller version.
        parts[i] = v ? static_cast<int>(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX)) : 0;
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return parts;
}

std::string RemoveAll(std::string text, std::string_view what) {
    // The search resumes where the text was removed, so a match formed by the joined ends is
    // removed too. The text to remove must not be empty, or the loop would match at the same place
    // without end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

}  // namespace

Side Utils::MirrorSide(Side side) {
    switch (side) {
        case Side::Top: return Side::Bottom;
        case Side::Bottom: return Side::Top;
        case Side::Right: return Side::Left;
        case Side::Left: return Side::Right;
        case Side::TopRight: return Side::BottomLeft;
        case Side::BottomLeft: return Side::TopRight;
        case Side::TopLeft: return Side::BottomRight;
        case Side::BottomRight: return Side::TopLeft;
        default: return Side::Null;
    }
}

int Utils::SideOffsetX(Side side) {
    switch (side) {
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight: return 1;
        case Side::Left:
        case Side::TopLeft:
        case Side::BottomLeft: return -1;
        default: return 0;
    }
}

int Utils::SideOffsetY(Side side) {
    switch (side) {
        case Side::Top:
        case Side::TopRight:
        case Side::TopLeft: return 1;
        case Side::Bottom:
        case Side::BottomRight:
        case Side::BottomLeft: return -1;
        default: return 0;
    }
}

// Reduces a side to its horizontal part: TopRight gives Right, while Top has no horizontal part
// and gives Null.
Side Utils::SideHorizontal(Side side) {
    int dx = SideOffsetX(side);
    return dx > 0 ? Side::Right : dx < 0 ? Side::Left : Side::Null;
}

Side Utils::SideVertical(Side side) {
    int dy = SideOffsetY(side);
    return dy > 0 ? Side::Top : dy < 0 ? Side::Bottom : Side::Null;
}

bool Utils::IsDiagonalSide(Side side) {
    return side == Side::TopRight || side == Side::TopLeft || side == Side::BottomRight || side == Side::BottomLeft;
}

RescueGingerManSize Utils::GetRescueGingerManSize(int width, int height) {
    for (const SizeEntry& e : kSizes)
        if (e.width == width && e.height == height) return e.size;
    return RescueGingerManSize::Null;
}

int Utils::GetRescueGingerManSizeWidth(RescueGingerManSize size) {
    const SizeEntry* e = FindSize(size);
    return e ? e->width : 0;
}

int Utils::GetRescueGingerManSizeHeight(RescueGingerManSize size) {
    const SizeEntry* e = FindSize(size);
    return e ? e->height : 0;
}

std::string Utils::GetCurrencyNumberString(int32_t value) {
    return GetCurrencyNumberString(static_cast<int64_t>(value));
}

std::string Utils::GetCurrencyNumberString(uint32_t value) { return GroupDigits(std::to_string(value), false); }

std::string Utils::GetCurrencyNumberString(int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return GroupDigits(std::to_string(magnitude), value < 0);
}

std::string Utils::GetCurrencyNumberString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string digits = WholeDigits(std::fabs(value));
    // The sign is dropped when the rounded result is zero, so -0.4 reads "0" and not "-0".
    return GroupDigits(digits, value < 0 && digits != "0");
}

std::string Utils::GetTimeFormat(int seconds) {
    int time = std::max(seconds, 0);
    // Each unit is taken modulo the next larger one. 3599 gives "59:59", 3661 gives "01:01:01" and
    // 90061 gives "1d:01:01:01".
    if (time < 3600) return TwoDigits(time / 60) + ":" + TwoDigits(time % 60);
    if (time < 86400) return TwoDigits(time / 3600) + ":" + TwoDigits(time / 60 % 60) + ":" + TwoDigits(time % 60);
    return std::to_string(time / 86400) + "d:" + TwoDigits(time / 3600 % 24) + ":" + TwoDigits(time / 60 % 60) + ":" +
           TwoDigits(time % 60);
}

int32_t Utils::ConvertToTimestamp(const engine::DateTime& value) {
    int64_t seconds = (value.ToUnixMilliseconds() - Epoch.ToUnixMilliseconds()) / 1000;  // truncates toward zero
    return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

int64_t Utils::ConvertToTimestampDouble(const engine::DateTime& value) {
    return (value.ToUnixMilliseconds() - Epoch.ToUnixMilliseconds()) / 1000;  // truncates toward zero
}

engine::DateTime Utils::UnixTimeStampToDateTime(double seconds) {
    // Years 1..9999, the range a date-time can hold.
    constexpr double kMinSeconds = -62135596800.0;
    constexpr double kMaxSeconds = 253402300799.0;
    // Checked before llround, whose result is unspecified for a value that does not fit. NaN needs
    // the isfinite test because both comparisons are false for it.
    if (!std::isfinite(seconds) || seconds < kMinSeconds || seconds > kMaxSeconds) return Epoch;
    return Epoch.AddMilliseconds(std::llround(seconds * 1000.0));
}

// Blends along both legs and then between the two results. At t = 0.5 the point is a quarter
// start, half control and a quarter target.
engine::Vector3 Utils::Bezier(float t, engine::Vector3 start, engine::Vector3 control, engine::Vector3 target) {
    float c = engine::Clamp01(t);
    engine::Vector3 a = engine::Vector3::Lerp(start, control, c);
    engine::Vector3 b = engine::Vector3::Lerp(control, target, c);
    return engine::Vector3::Lerp(a, b, c);
}

engine::Routine Utils::WaitFor(std::function<bool()> predicate, float delay) {
    if (!predicate) {
        engine::Log::Error("FennickGame Utils WaitFor: no predicate to wait for");
        co_return;
    }
    float elapsed = 0;
    while (elapsed <= delay) {
        // A single failing check restarts the count. With a delay of 1 and frames of 0.4 seconds,
        // three successful checks in a row reach 1.2, and the loop ends when the routine resumes
        // on the next frame.
        if (predicate())
            elapsed += engine::Time::UnscaledDeltaTime();
        else
            elapsed = 0;
        co_await engine::NextFrame();
    }
}

engine::Routine Utils::LookAtTarget(engine::Ref<engine::GameObject> target, float flyingTime) {
    if (!target) co_return;
    float elapsed = 0;
    engine::Vector3 last = target->transform().position();
    while (elapsed < flyingTime) {
        co_await engine::NextFrame();
        // Fetched again after each wait, since the object may have been destroyed in the meantime;
        // a reference kept across the wait could dangle.
        engine::GameObject* obj = target.Get();
        if (!obj) co_return;
        float dt = engine::Time::DeltaTime();
        elapsed += dt;
        engine::Transform& t = obj->transform();
        engine::Vector3 now = t.position();
        if (dt > 0) {  // a paused frame has no velocity to follow
            engine::Vector3 velocity = (now - last) / dt;
            // Brings the point one second ahead into the object's own space, where straight up
            // needs no turn. An aim of (1, 0) gives -90 degrees, and an object that has not moved
            // gives 0 and keeps its rotation.
            engine::Vector3 aim = t.InverseTransformPoint(now + velocity);
            float angle = -std::atan2(aim.x, aim.y) * 57.29578f;
            t.SetLocalRotation(t.localRotation() * engine::Quaternion::Euler(0, 0, angle));
        }
        last = now;
    }
}

std::string Utils::GetResourcesStringFile(std::string_view path) {
    return engine::Resources::LoadText(path).value_or(std::string{});
}

void Utils::EnableAllSpriteRenderer(engine::GameObject* obj) {
    if (!obj) return;
    for (auto* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(true);
}

void Utils::DisableAllSpriteRenderer(engine::GameObject* obj) {
    if (obj) DisableSpritesUnder(*obj);
}

std::string Utils::StringReplaceAt(std::string_view text, int index, char replacement) {
    std::string out(text);
    if (index >= 0 && index < static_cast<int>(out.size())) out[index] = replacement;
    return out;
}

std::unordered_map<std::string, nlohmann::json> Utils::JsonToDict(std::string_view text) {
    std::unordered_map<std::string, nlohmann::json> out;
    auto parsed = engine::json::Parse(text);
    // An empty object also gives an empty map, so the log line is what tells it apart from
    // unusable text.
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("FennickGame Utils JsonToDict: the text is not a JSON object");
        return out;
    }
    for (auto& [key, value] : parsed->items()) out.emplace(key, value);
    return out;
}

Utils::WebFormFields Utils::JsonToWWWForm(std::string_view text) {
    WebFormFields form;
    auto parsed = engine::json::ParseOrdered(text);
    if (parsed && parsed->is_object())
        for (auto& [key, value] : parsed->items())
            if (!value.is_null()) form.emplace_back(key, engine::json::AsString(value));
    // Reached for unreadable text, for a non-object, and for an object that is empty or holds
    // nothing but nulls. Unlike JsonToDict, none of these cases is logged here.
    if (form.empty()) form.emplace_back("this post is null", "0");
    return form;
}

void Utils::SetLayers(engine::GameObject* obj, int layer) {
    if (obj) SetLayersUnder(*obj, layer);
}

void Utils::PlayChildrenParticleSystem(engine::GameObject* obj) {
    if (!obj) return;
    for (auto* ps : obj->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play(false);
}

void Utils::RestartChildrenParticleSystem(engine::GameObject* obj) {
    if (!obj) return;
    for (auto* ps : obj->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Stopping with a clear puts the system back at the start of its first cycle.
        ps->Stop(false, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
        ps->Play(false);
    }
}

bool Utils::IsEqualOrHighlIOSVersion(std::string_view targetVersion, std::string_view deviceSystemVersion) {
    std::string device = RemoveAll(RemoveAll(std::string(deviceSystemVersion), "iPhone OS "), "iOS ");
    std::array<int, 3> have = VersionParts(device);
    std::array<int, 3> want = VersionParts(targetVersion);
    for (int i = 0; i < 3; ++i)
        if (have[i] != want[i]) return have[i] > want[i];
    return true;
}

}  // namespace game
