#include "services/MarketVersionChecker.h"

#include <memory>
#include <string>
#include <vector>

#include "data/GlobalSetting.h"
#include "data/IntText.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "sdk/WebDownload.h"

namespace game {
namespace {

constexpr const char* kLog = "FennickGame MarketVersionChecker ";

std::vector<std::string_view> SplitDots(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// The pattern's own shape: "[^>]*?>" takes everything up to the next '>',
// and "(.*?)" the shortest run on the same line before "</span></div>". A
// hand-written match of it needs no backtracking, so a page of any length,
// or one that breaks off inside the markup, costs one pass and never runs
// deep.
bool MatchAt(std::string_view page, size_t at, std::string_view& group) {
    constexpr std::string_view kHead = "Current Version</div><span";
    constexpr std::string_view kMiddle = "<div><span";
    constexpr std::string_view kTail = "</span></div>";
    size_t pos = at + kHead.size();
    pos = page.find('>', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
    if (page.compare(pos, kMiddle.size(), kMiddle) != 0) return false;
    pos = page.find('>', pos + kMiddle.size());
    if (pos == std::string_view::npos) return false;
    ++pos;
    const size_t tail = page.find(kTail, pos);
    if (tail == std::string_view::npos) return false;
    for (size_t i = pos; i < tail; ++i)
        if (IsLineBreak(page[i])) return false;
    group = page.substr(pos, tail - pos);
    return true;
}

}  // namespace

std::string MarketVersionChecker::ReadStoreVersion(std::string_view page) {
    constexpr std::string_view kHead = "Current Version</div><span";
    std::string_view group;
    for (size_t at = page.find(kHead); at != std::string_view::npos; at = page.find(kHead, at + 1))
        if (MatchAt(page, at, group)) break;
    std::string version;
    for (char c : group)
        if (c != ' ') version.push_back(c);
    return version;
}

MarketVersionChecker::VersionState MarketVersionChecker::Compare(std::string_view current, std::string_view store) {
    const auto mine = SplitDots(current);
    const auto theirs = SplitDots(store);
    if (mine.size() < 3 || theirs.size() < 3) return VersionState::None;
    for (size_t i = 0; i < 3; ++i) {
        const int a = TryParseInt32(mine[i]).value_or(0);
        const int b = TryParseInt32(theirs[i]).value_or(0);
        if (a > b) return VersionState::None;
        if (a < b) return VersionState::OldVersion;
    }
    return VersionState::EqualMarketVersion;
}

void MarketVersionChecker::Initialize() {
    appBundleId = packageIdentifier;
    currentVersion = GlobalSetting::ConfigData.AppVersion;
    StartRoutine(ProcessGettingStoreVersion());
}

engine::Routine MarketVersionChecker::ProcessGettingStoreVersion() {
    storeVersion.clear();
    // The answer may come after this component is gone: it lands in a shared
    // record, never in the component.
    auto page = std::make_shared<sdk::WebText>();
    auto done = std::make_shared<bool>(false);
    sdk::WebDownload::Instance().GetText(AndroidUrl + appBundleId, [page, done](const sdk::WebText& r) {
        *page = r;
        *done = true;
    });
    // The frame keeps `done` alive while it waits; the wait reads it through
    // a plain pointer (a shared handle copied into the wait is not safe here).
    const bool* finished = done.get();
    co_await engine::WaitUntil([finished] { return *finished; });
    pageRead = true;
    if (!page->ok) engine::Log::Info(std::string(kLog) + "no store page: " + page->error);
    storeVersion = ReadStoreVersion(page->text);
    storeVersionReady = true;
    UpdateVersionState();
}

void MarketVersionChecker::versionReady(const std::string& version) {
    storeVersion = version;
    storeVersionReady = true;
    UpdateVersionState();
}

void MarketVersionChecker::UpdateVersionState() {
    CurrentVersionState = VersionState::None;
    if (!storeVersionReady) return;
    CurrentVersionState = Compare(currentVersion, storeVersion);
    if (CurrentVersionState != VersionState::OldVersion) return;
    updateBannerRequested = true;
    engine::Log::Info(std::string(kLog) + "the store has " + storeVersion + ", this build is " + currentVersion +
                      ": update banner");
}

}  // namespace game
