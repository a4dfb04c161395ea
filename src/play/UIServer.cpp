/*
 * Start-up indexes the child panels by object name and the pages by page name; ShowPage then sets
 * panels against the chosen page's names.
 */
#include "play/UIServer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void UIServer::OnStart() {
    for (CPanel* panel : gameObject().GetComponentsInChildren<CPanel>(true))
        dPanels[panel->gameObject().name()] = engine::Ref<CPanel>(panel);
    for (const Page& page : pages) dPages[page.name].insert(page.panels.begin(), page.panels.end());
    if (!defaultPage.empty()) ShowPage(defaultPage);
}

// Taken by value because ShowPreviousPage passes previousPage itself, which is overwritten before
// page is last read.
void UIServer::ShowPage(std::string page) {
    if (CPanel::uiAnimation > 0 || page == currentPage) return;
    previousPage = currentPage;
    currentPage = page;
    static const std::set<std::string> kNone;
    auto it = dPages.find(page);
    // An unknown page still becomes current and, having no names, hides every live panel.
    const std::set<std::string>& names = it != dPages.end() ? it->second : kNone;
    for (auto& [name, ref] : dPanels) {
        CPanel* panel = ref.Get();
        if (!panel || names.count("?" + name)) continue;
        panel->SetActive(names.count(name) > 0);
    }
}

void UIServer::HideAll() {
    for (auto& [name, ref] : dPanels)
        if (CPanel* panel = ref.Get()) panel->SetActive(false);
}

void UIServer::SetPause(bool pause) { engine::Time::SetTimeScale(pause ? 0.f : 1.f); }

}  // namespace game
