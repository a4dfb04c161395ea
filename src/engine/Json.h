#pragma once
// Helpers over nlohmann::json for reading tables and saves that were written
// by hand or by older tools: parsing never throws, and field readers accept
// whatever type a value happens to have.
//
// Lenient reading rules (numbers):
//   missing key, null, or `obj` not an object -> the default
//   number          -> itself; to an integer, truncates toward zero and clamps
//                      to the target range (NaN reads as 0)
//   string          -> the number it spells (spaces around allowed; "3.7"
//                      read as int is 3); a string that does not parse is 0,
//                      not the default
//   bool            -> 1 / 0
//   array, object   -> 0
// GetBool uses the same rules (non-zero is true) and also accepts the strings
// "true" / "false" in any case. GetString gives numbers as their shortest
// text (3.0 -> "3"), bools as "true"/"false", arrays/objects as compact JSON.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json {

// std::nullopt on any syntax error, including trailing text.
std::optional<nlohmann::json> Parse(std::string_view text);
std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text);

// Whole-text number parsing for level texts. Surrounding whitespace is
// allowed, as is a leading '+'. Anything else that is not a number reads as
// 0; out-of-range values clamp. Independent of the C locale.
int ParseIntLenient(std::string_view text);
int64_t ParseInt64Lenient(std::string_view text);
// Non-finite spellings ("nan", "inf") read as 0; overflow clamps to +-max,
// underflow gives 0.
float ParseFloatLenient(std::string_view text);
double ParseDoubleLenient(std::string_view text);

// Strict counterparts: std::nullopt when the text is not wholly a number.
std::optional<int64_t> TryParseInt64(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

// Readers of a single value (null reads as `def`), for array elements.
// Instantiated for nlohmann::json and nlohmann::ordered_json.
template <class Json> int AsInt(const Json& value, int def = 0);
template <class Json> int64_t AsInt64(const Json& value, int64_t def = 0);
template <class Json> float AsFloat(const Json& value, float def = 0.f);
template <class Json> double AsDouble(const Json& value, double def = 0.0);
template <class Json> bool AsBool(const Json& value, bool def = false);
template <class Json> std::string AsString(const Json& value, std::string_view def = "");

// Field readers: `obj[key]` read by the rules above.
template <class Json> int GetInt(const Json& obj, std::string_view key, int def = 0);
template <class Json> int64_t GetInt64(const Json& obj, std::string_view key, int64_t def = 0);
template <class Json> float GetFloat(const Json& obj, std::string_view key, float def = 0.f);
template <class Json> double GetDouble(const Json& obj, std::string_view key, double def = 0.0);
template <class Json> bool GetBool(const Json& obj, std::string_view key, bool def = false);
template <class Json>
std::string GetString(const Json& obj, std::string_view key, std::string_view def = "");

// The array at `obj[key]`, or a shared empty array when it is missing or not
// an array, so callers can loop without checking.
template <class Json> const Json& GetArray(const Json& obj, std::string_view key);
// The value at `obj[key]`, or nullptr when `obj` is not an object or lacks it.
template <class Json> const Json* Find(const Json& obj, std::string_view key);

}  // namespace engine::json
