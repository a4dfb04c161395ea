#pragma once
// One entry of the content registry: a template and a category (which
// nothing reads).
#include <string>

namespace game {

struct ContentAssistantItem {
    std::string item;  // the template's name
    std::string category;
};

}  // namespace game
