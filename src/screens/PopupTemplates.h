#pragma once
// The windows' templates, built in code as an editor would have laid them
// out, and the registry that maps each window kind to its template.
#include <string>
#include <string_view>

namespace game {

class PopupTemplates {
public:
    static constexpr const char* kRegistry = "PopupList";

    // Registers every window template and the registry (once; again after
    // the templates were cleared).
    static void Register();

    // The text of a window's key from the language table; a key the table
    // has no text for reads as itself, so no label is ever empty.
    static std::string Text(std::string_view key);

    // "Collect 20 red pieces", a line a goal of the current level; with
    // remaining, the counts still open in play.
    static std::string GoalLines(bool remaining);
};

}  // namespace game
