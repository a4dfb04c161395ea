#pragma once
// The result header of a table received from a server.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct PacketDataBase {
    static constexpr const char* ResultSuccess = "success";

    int error = 0;
    std::string result;

    bool IsError() const { return result != ResultSuccess; }

    void ReadHeader(const nlohmann::json& j);
};

}  // namespace game
