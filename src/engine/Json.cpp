/*
 * Turns loosely typed JSON values and number texts into C++ values without failing on a wrong
 * type. A field reader looks up its key with Find and passes the value to the matching As
 * function; the numeric ones go through NumberOf, which yields a Number or nothing, and nothing
 * means the default. Narrowing to the requested type comes last and clamps. Strings take the same
 * route through the text parsers, which try an exact integer before a double. The templates are
 * defined here, so the explicit instantiations at the end decide which JSON types callers can use.
 */
#include "engine/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <system_error>

namespace engine::json {
namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kSpace);
    // Blank text has to leave here, because substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// from_chars takes no '+', and must not then see a second sign.
bool StripPlus(std::string_view& text) {
    if (text.empty() || text.front() != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text.front() != '+' && text.front() != '-';
}

enum class IntParse { Ok, Overflow, NotInteger };

// Accepts a whole integer only. On Overflow, out holds the nearest int64 limit; on NotInteger,
// callers must ignore it.
IntParse ParseInteger(std::string_view text, int64_t& out) {
    text = Trim(text);
    if (!StripPlus(text) || text.empty()) return IntParse::NotInteger;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Checked before overflow, because from_chars consumes the full run of digits even when they
    // do not fit. "99999999999999999999x" is therefore NotInteger, not Overflow, and "3.7" stops
    // at the dot.
    if (ptr != end) return IntParse::NotInteger;
    if (ec == std::errc::result_out_of_range) {
        out = text.front() == '-' ? std::numeric_limits<int64_t>::min()
                                  : std::numeric_limits<int64_t>::max();
        return IntParse::Overflow;
    }
    return ec == std::errc() ? IntParse::Ok : IntParse::NotInteger;
}

// from_chars reports overflow and underflow alike; tell them apart from the
// decimal exponent of the leading significant digit. `text` is already known
// to be a well-formed decimal number without sign.
bool MagnitudeIsLarge(std::string_view text) {
    const auto e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        bool negative = false;
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        for (char c : digits) {
            exponent = exponent * 10 + (c - '0');
            // Stopping here also keeps exponent from overflowing int64 on a very long run of
            // digits.
            if (exponent > 1'000'000'000) break;  // Far beyond any double.
        }
        if (negative) exponent = -exponent;
    }
    // position is the power of ten of the first non-zero digit. In "123.4e400" dot is 3 and lead
    // is 0, so position is 2 and the sum 402 means overflow. In "0.001e-400" dot is 1 and lead is
    // 4, so position is -3 and the sum -403 means underflow.
    const auto dot = std::min(mantissa.find('.'), mantissa.size());
    const auto lead = mantissa.find_first_not_of("0.");
    // A mantissa of zeros only is zero whatever its exponent.
    if (lead == std::string_view::npos) return false;
    const int64_t position = lead < dot ? static_cast<int64_t>(dot - lead - 1)
                                        : -static_cast<int64_t>(lead - dot);
    return exponent + position > 0;
}

int ClampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Truncates toward zero. The range checks must come before the cast, which is undefined for values
// that do not fit.
int64_t DoubleToInt64(double d) {
    if (std::isnan(d)) return 0;
    // The bound is 2^63, because int64 max itself has no exact double. The lower limit -2^63 is
    // exact and valid, hence the strict comparison in the next check.
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

int DoubleToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483648.0) return std::numeric_limits<int>::max();
    // Values between -2147483649 and -2147483648 still truncate to the int minimum, so clamping
    // starts only at the next whole number.
    if (d <= -2147483649.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// Infinities clamp to the largest finite float. NaN fails both comparisons and stays NaN, unlike
// in the integer conversions.
float DoubleToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::max();
    if (d < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// A value seen as a number; integers keep full precision.
struct Number {
    // kind selects the one member that holds the value; the factories below leave the others at
    // zero. Unsigned has its own member so that values above the int64 maximum survive until a
    // conversion clamps them.
    enum class Kind { Signed, Unsigned, Real } kind = Kind::Signed;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0.0;

    static Number Signed(int64_t v) { return {Kind::Signed, v, 0, 0.0}; }
    static Number Unsigned(uint64_t v) { return {Kind::Unsigned, 0, v, 0.0}; }
    static Number Real(double v) { return {Kind::Real, 0, 0, v}; }

    int64_t ToInt64() const {
        switch (kind) {
            case Kind::Signed: return i;
            case Kind::Unsigned:
                return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                           ? std::numeric_limits<int64_t>::max()
                           : static_cast<int64_t>(u);
            case Kind::Real: return DoubleToInt64(d);
        }
        return 0;
    }
    // Integers narrow in two clamping steps, so a huge unsigned value ends at the int maximum
    // instead of wrapping to a negative number.
    int ToInt() const { return kind == Kind::Real ? DoubleToInt(d) : ClampToInt(ToInt64()); }
    double ToDouble() const {
        switch (kind) {
            case Kind::Signed: return static_cast<double>(i);
            case Kind::Unsigned: return static_cast<double>(u);
            case Kind::Real: return d;
        }
        return 0.0;
    }
};

// The integer attempt comes first because a double would lose digits: 9007199254740993 would
// become 9007199254740992. "3.7" fails that attempt and is read as a double, which a later integer
// conversion truncates to 3. Text that is no number gives a real 0, so the caller's default is not
// used.
Number NumberFromText(std::string_view text) {
    int64_t i = 0;
    if (ParseInteger(text, i) == IntParse::Ok) return Number::Signed(i);
    // Integers too large for int64 also land here and clamp later.
    if (auto d = TryParseDouble(text)) return Number::Real(*d);
    return Number::Signed(0);
}

// std::nullopt where the default applies.
template <class Json>
std::optional<Number> NumberOf(const Json& v) {
    using T = nlohmann::detail::value_t;
    // Only null and discarded values yield nullopt. Containers and binary data count as a present
    // 0, which keeps the default from replacing a value of the wrong type.
    switch (v.type()) {
        case T::null:
        case T::discarded: return std::nullopt;
        case T::boolean: return Number::Signed(v.template get<bool>() ? 1 : 0);
        case T::number_integer: return Number::Signed(v.template get<int64_t>());
        case T::number_unsigned: return Number::Unsigned(v.template get<uint64_t>());
        case T::number_float: return Number::Real(v.template get<double>());
        case T::string: return NumberFromText(v.template get_ref<const std::string&>());
        case T::array:
        case T::object:
        case T::binary: return Number::Signed(0);
    }
    return Number::Signed(0);
}

// to_chars without a precision writes the shortest text that reads back as the same double, in
// fixed or scientific form: 0.1 gives "0.1", 1e20 gives "1e+20". That needs at most 24 characters,
// so the buffer is ample.
std::string DoubleText(double d) {
    char buf[64];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

// Folds only a, and only ASCII letters, so b must be passed in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

template <class Json>
std::optional<Json> ParseAs(std::string_view text) {
    try {
        // With exceptions off, a syntax error comes back as a discarded value. The catch covers
        // what can still be thrown, such as a failed allocation.
        Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> Parse(std::string_view text) {
    return ParseAs<nlohmann::json>(text);
}

std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text) {
    return ParseAs<nlohmann::ordered_json>(text);
}

// Overflow still counts as a number here: "99999999999999999999" gives the int64 maximum, while
// "3.7" gives nullopt.
std::optional<int64_t> TryParseInt64(std::string_view text) {
    int64_t v = 0;
    if (ParseInteger(text, v) == IntParse::NotInteger) return std::nullopt;
    return v;
}

std::optional<double> TryParseDouble(std::string_view text) {
    text = Trim(text);
    if (!StripPlus(text) || text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    double v = 0.0;
    // The general format takes fixed and scientific notation but not hexadecimal.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ptr != end) return std::nullopt;
    const bool negative = text.front() == '-';
    // from_chars leaves v unchanged when out of range, so the result is built by hand: "1e400"
    // gives the largest double, "-1e-400" gives negative zero.
    if (ec == std::errc::result_out_of_range) {
        const bool large = MagnitudeIsLarge(negative ? text.substr(1) : text);
        const double magnitude = large ? std::numeric_limits<double>::max() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    // from_chars accepts "inf" and "nan" as valid text; the finite check turns them away.
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

int64_t ParseInt64Lenient(std::string_view text) {
    int64_t v = 0;
    return ParseInteger(text, v) == IntParse::NotInteger ? 0 : v;
}

// Takes whole integers only, so "3.7" gives 0 here, whereas AsInt on a JSON string "3.7" gives 3.
int ParseIntLenient(std::string_view text) { return ClampToInt(ParseInt64Lenient(text)); }

double ParseDoubleLenient(std::string_view text) { return TryParseDouble(text).value_or(0.0); }

// Clamps a second time for the narrower type: "1e39" is a normal double but becomes the largest
// float.
float ParseFloatLenient(std::string_view text) { return DoubleToFloat(ParseDoubleLenient(text)); }

// The As readers of numbers share this shape: def is used only when NumberOf returns nothing,
// never for text that fails to parse.
template <class Json>
int AsInt(const Json& value, int def) {
    const auto n = NumberOf(value);
    return n ? n->ToInt() : def;
}

template <class Json>
int64_t AsInt64(const Json& value, int64_t def) {
    const auto n = NumberOf(value);
    return n ? n->ToInt64() : def;
}

template <class Json>
double AsDouble(const Json& value, double def) {
    const auto n = NumberOf(value);
    return n ? n->ToDouble() : def;
}

template <class Json>
float AsFloat(const Json& value, float def) {
    const auto n = NumberOf(value);
    return n ? DoubleToFloat(n->ToDouble()) : def;
}

template <class Json>
bool AsBool(const Json& value, bool def) {
    // The words are tried first because NumberOf would read "true" as 0. Other strings fall
    // through to the number rule: "2" is true, while "0" and "yes" are false whatever def is.
    if (value.is_string()) {
        const auto& s = value.template get_ref<const std::string&>();
        const std::string_view t = Trim(s);
        if (EqualsNoCase(t, "true")) return true;
        if (EqualsNoCase(t, "false")) return false;
    }
    const auto n = NumberOf(value);
    // Compared as a double so that fractions count: 0.5 is true, though truncated to an integer it
    // would be false.
    return n ? n->ToDouble() != 0.0 : def;
}

template <class Json>
std::string AsString(const Json& value, std::string_view def) {
    using T = nlohmann::detail::value_t;
    switch (value.type()) {
        case T::null:
        case T::discarded: return std::string(def);
        // Returned as it stands, without the quotes and escapes that dump would add.
        case T::string: return value.template get<std::string>();
        case T::boolean: return value.template get<bool>() ? "true" : "false";
        case T::number_integer: return std::to_string(value.template get<int64_t>());
        case T::number_unsigned: return std::to_string(value.template get<uint64_t>());
        case T::number_float: return DoubleText(value.template get<double>());
        case T::array:
        case T::object:
        case T::binary: return value.dump();
    }
    return std::string(def);
}

// The result points into obj, so it is valid only while obj lives and that element stays in place.
// A key holding null is found and returned; the Get readers then reach the default through the As
// functions.
template <class Json>
const Json* Find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class Json>
int GetInt(const Json& obj, std::string_view key, int def) {
    const Json* v = Find(obj, key);
    return v ? AsInt(*v, def) : def;
}

template <class Json>
int64_t GetInt64(const Json& obj, std::string_view key, int64_t def) {
    const Json* v = Find(obj, key);
    return v ? AsInt64(*v, def) : def;
}

template <class Json>
float GetFloat(const Json& obj, std::string_view key, float def) {
    const Json* v = Find(obj, key);
    return v ? AsFloat(*v, def) : def;
}

template <class Json>
double GetDouble(const Json& obj, std::string_view key, double def) {
    const Json* v = Find(obj, key);
    return v ? AsDouble(*v, def) : def;
}

template <class Json>
bool GetBool(const Json& obj, std::string_view key, bool def) {
    const Json* v = Find(obj, key);
    return v ? AsBool(*v, def) : def;
}

template <class Json>
std::string GetString(const Json& obj, std::string_view key, std::string_view def) {
    const Json* v = Find(obj, key);
    return v ? AsString(*v, def) : std::string(def);
}

template <class Json>
const Json& GetArray(const Json& obj, std::string_view key) {
    // One empty array per JSON type, kept for the whole run, so the reference stays valid after
    // the call. When the key does hold an array, the reference points into obj, which must outlive
    // its use.
    static const Json empty = Json::array();
    const Json* v = Find(obj, key);
    return v && v->is_array() ? *v : empty;
}

// Callers see only declarations in the header, so a reader template missing from this list fails
// to link when used from another source file. Add each new one here.
#define ENGINE_JSON_INSTANTIATE(J)                                              \
    template int AsInt<J>(const J&, int);                                      \
    template int64_t AsInt64<J>(const J&, int64_t);                            \
    template float AsFloat<J>(const J&, float);                                \
    template double AsDouble<J>(const J&, double);                             \
    template bool AsBool<J>(const J&, bool);                                   \
    template std::string AsString<J>(const J&, std::string_view);              \
    template int GetInt<J>(const J&, std::string_view, int);                   \
    template int64_t GetInt64<J>(const J&, std::string_view, int64_t);         \
    template float GetFloat<J>(const J&, std::string_view, float);             \
    template double GetDouble<J>(const J&, std::string_view, double);          \
    template bool GetBool<J>(const J&, std::string_view, bool);                \
    template std::string GetString<J>(const J&, std::string_view, std::string_view); \
    template const J& GetArray<J>(const J&, std::string_view);                 \
    template const J* Find<J>(const J&, std::string_view);

// Another JSON type needs its own line here.
ENGINE_JSON_INSTANTIATE(nlohmann::json)
ENGINE_JSON_INSTANTIATE(nlohmann::ordered_json)

#undef ENGINE_JSON_INSTANTIATE

}  // namespace engine::json
