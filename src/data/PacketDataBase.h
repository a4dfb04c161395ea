#pragma once
// The result header of a table received from a server.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace game {

struct PacketDataBase {
    static constexpr const char* ResultSuccess = "success";

    int error = 0;
    std::string result;

    bool IsError() const { return result != ResultSuccess; }

    void ReadHeader(const nlohmann::json& j) {
        error = engine::json::GetInt(j, "error");
        result = engine::json::GetString(j, "result");
    }
};

}  // namespace game
