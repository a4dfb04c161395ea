#pragma once
// The XML string table of one language and the sprites of that language's
// image atlas, from which the localized images take their sprites. The table
// loads in the creation step in English; a switch to another language loads
// the new table and, over the next frames, the language's atlas, then asks
// the localized widgets to refresh.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/StringDataTable.h"
#include "engine/Routine.h"
#include "foundation/LanguageCode.h"
#include "foundation/Listeners.h"
#include "foundation/Singletons.h"

namespace game {

class XMLStringManager : public MonoSingleton<XMLStringManager> {
public:
    static constexpr const char* kStringTable = "Table/StrIndex";
    static constexpr const char* kAtlasPrefix = "AtlasLocalizeImage/AtlasLocalize_";

    // Sprite name to sprite; none until an atlas is loaded. Sprites are named
    // by text here, so an atlas is the list of its sprites' names.
    std::optional<std::map<std::string, std::string, std::less<>>> dicLocalizeAtlas;
    std::vector<std::string> FontListByLanguageCode;  // set with the scene; nothing reads them
    bool isInit = false;
    LanguageCode SelectedLanguageCode = LanguageCode::en;
    StringDataTable Table;

    // The screens above this floor listen here: the loading indicator (true:
    // show, false: hide) and the refresh of every active localized widget.
    static inline Listeners<bool> loadingShown;
    static inline Listeners<> localizedWidgetsRefresh;

    // Loads the string table when the language changes (or nothing is loaded
    // yet); a change also starts the atlas refresh.
    void LoadData(LanguageCode newLangCode, bool firstLoad);
    // The row's text in the loaded language; empty when the index is missing.
    std::string GetString(std::string_view index) const;
    // The atlas sprite of that name; none without an atlas or such a sprite.
    std::optional<std::string> GetSprite(std::string_view imageName) const;

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine RefreshLanguage(LanguageCode newLangCode, bool firstLoad);
    void LoadAtlas(LanguageCode code);
};

}  // namespace game
