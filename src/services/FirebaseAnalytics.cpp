#include "services/FirebaseAnalytics.h"

namespace game {

std::map<std::string, std::string, std::less<>>& FirebaseAnalytics::Properties() {
    static std::map<std::string, std::string, std::less<>> properties;
    return properties;
}

void FirebaseAnalytics::SetUserProperties(std::string_view name, std::string_view value) {
    Properties().insert_or_assign(std::string(name), std::string(value));
}

std::string FirebaseAnalytics::GetUserProperty(std::string_view name) {
    auto& props = Properties();
    auto it = props.find(name);
    return it == props.end() ? std::string() : it->second;
}

void FirebaseAnalytics::ResetUserProperties() { Properties().clear(); }

}  // namespace game
