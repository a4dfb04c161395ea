#pragma once
// Switches pages of panels: a page names the panels it shows; every other
// registered panel hides, except one the page lists as "?" + name, which
// keeps its state. A switch waits for no one: while a panel clip runs it is
// ignored.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "play/CPanel.h"

namespace game {

class UIServer : public engine::Component {
public:
    struct Page {
        std::string name;
        std::vector<std::string> panels;
    };
    static inline engine::Ref<UIServer> main;

    std::vector<Page> pages;
    std::string defaultPage;
    std::string currentPage;
    std::string previousPage;
    std::map<std::string, engine::Ref<CPanel>> dPanels;
    std::map<std::string, std::set<std::string>> dPages;

    void ShowPage(std::string page);
    void ShowPreviousPage() { ShowPage(previousPage); }
    void HideAll();
    void SetPause(bool pause);

protected:
    void OnCreate() override { main = engine::Ref<UIServer>(this); }
    void OnStart() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
