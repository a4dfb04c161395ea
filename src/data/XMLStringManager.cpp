/*
 * Switches the loaded language. LoadData reads the string table at once and, when the language
 * changed, starts RefreshLanguage, which loads the atlas names. Except on a first load, that
 * routine also shows the loading indicator around the work and tells the widgets to refresh.
 * GetString and GetSprite read what was loaded last.
 */
#include "data/XMLStringManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace game {

void XMLStringManager::OnCreate() {
    MonoSingleton<XMLStringManager>::OnCreate();
    // SelectedLanguageCode starts as English, so this counts as no change: the table is read
    // because isInit is false, and no atlas refresh starts.
    LoadData(LanguageCode::en, true);
}

void XMLStringManager::LoadData(LanguageCode newLangCode, bool firstLoad) {
    const LanguageCode old = SelectedLanguageCode;
    SelectedLanguageCode = newLangCode;
    const bool changed = old != newLangCode;
    // The table is replaced only when it is read again: asking twice for the
    // loaded language keeps its rows.
    if (changed || !isInit) {
        Table = StringDataTable{};
        if (!Table.Load(kStringTable, newLangCode))
            engine::Log::Error(std::string("FennickGame XMLStringManager.LoadData: no string table ") + kStringTable);
    }
    // Set even when the load failed, so asking again for the same language does not read the table
    // again.
    isInit = true;
    if (changed) StartRoutine(RefreshLanguage(newLangCode, firstLoad));
}

engine::Routine XMLStringManager::RefreshLanguage(LanguageCode newLangCode, bool firstLoad) {
    if (!firstLoad) {
        loadingShown.Notify(true);
        co_await engine::NextFrame();
    }
    LoadAtlas(newLangCode);
    if (firstLoad) co_return;
    // Comes after LoadAtlas, since the widgets take their sprites from the atlas.
    localizedWidgetsRefresh.Notify();
    loadingShown.Notify(false);
}

// The atlas resource lists one sprite name a line.
void XMLStringManager::LoadAtlas(LanguageCode code) {
    const std::string path = kAtlasPrefix + std::string(LanguageCodeName(code));
    // Without the resource, the atlas loaded earlier stays in use.
    if (!engine::Resources::Exists(path)) return;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) return;
    std::map<std::string, std::string, std::less<>> sprites;
    size_t start = 0;
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string name = text->substr(start, end - start);
        if (!name.empty() && name.back() == '\r') name.pop_back();
        if (!name.empty()) sprites.try_emplace(name, name);
        start = end + 1;
    }
    dicLocalizeAtlas = std::move(sprites);
}

std::string XMLStringManager::GetString(std::string_view index) const {
    StringData row;
    if (!Table.LookupData(index, row)) return {};
    return row.m_strData.value_or(std::string{});
}

std::optional<std::string> XMLStringManager::GetSprite(std::string_view imageName) const {
    if (!dicLocalizeAtlas) return std::nullopt;
    const auto it = dicLocalizeAtlas->find(imageName);
    if (it == dicLocalizeAtlas->end()) return std::nullopt;
    return it->second;
}

}  // namespace game
