#pragma once
// The frame pieces of the board's border and the open sides of a section
// cell, with the template names of the frame pieces.
#include <array>
#include <cstdint>
#include <string>

namespace game {

enum class BoardOutlineType : int32_t {
    Null = -1,
    LT = 0,
    RoundLT = 1,
    RT = 2,
    RoundRT = 3,
    LB = 4,
    RoundLB = 5,
    RB = 6,
    RoundRB = 7,
    HT = 8,
    HB = 9,
    VL = 10,
    VR = 11,
    LT_RB = 12,
    RT_LB = 13,
    LT_Edge = 14,
    RT_Edge = 15,
    LB_Edge = 16,
    RB_Edge = 17,
    Max = 18,
};

// A bit set: the sides of a cell that face no cell of its section.
enum class SideCheckFill : int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 4,
    Bottom = 8,
};

constexpr SideCheckFill operator|(SideCheckFill a, SideCheckFill b) {
    return static_cast<SideCheckFill>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasSide(SideCheckFill set, SideCheckFill side) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(side)) != 0;
}

// "BoardOutline_LT" .. "BoardOutline_RB_Edge", by BoardOutlineType value.
const std::array<std::string, 18>& BoardOutlineTemplateNames();

}  // namespace game
