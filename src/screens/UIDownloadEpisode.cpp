/*
 * Runs one bundle download and shows its state. SetData fills in the texts and starts the routine,
 * which waits for the cache, registers the panel with the bundle manager and awaits the load. It
 * then either offers the retry or destroys the panel after a short pause. Cancel and retry both
 * stop the running routine first, so two downloads never drive one panel.
 */
#include "screens/UIDownloadEpisode.h"

#include <algorithm>
#include <cmath>

#include "data/ServerDataTable.h"
#include "engine/AssetBundles.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "pieces/SoundSFX.h"

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->text = text;
}

// Without the language table the key itself is shown, so the message is never left stale.
void SetLang(const engine::Ref<engine::Text>& ref, const char* key) {
    engine::Text* t = ref.Get();
    if (!t) return;
    if (ServerDataTable::HasInstance()) ServerDataTable::Instance()->SetLangValue(t, key);
    else t->text = key;
}

void ShowObject(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* obj = ref.Get()) obj->SetActive(on);
}

}  // namespace

// NaN and infinity count as 0, since neither can be cast to int. The index starts at 0, so index 1
// of 3 files reads "(2/3)", and a single file shows the percentage alone.
std::string UIDownloadEpisode::ProgressText(float value, int currentIndex, int totalFiles) {
    const float v = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
    std::string text = std::to_string(static_cast<int>(std::floor(v * 100))) + " %";
    if (totalFiles >= 2) {
        text += '(';
        text += std::to_string(currentIndex + 1);
        text += '/';
        text += std::to_string(totalFiles);
        text += ')';
    }
    return text;
}

void UIDownloadEpisode::SetData(int episodeNo, std::string bundleName, bool enableCloseButton) {
    downloadBundleName = std::move(bundleName);
    std::string name = ServerDataTable::HasInstance()
                           ? ServerDataTable::Instance()->GetLangValue("EPISODE_NAME_" + std::to_string(episodeNo))
                           : std::string();
    if (name.empty()) name = "Episode " + std::to_string(episodeNo);
    SetText(TextEpisodeNo, name);
    // The bundle itself plus its dependencies: two dependencies give 3. This has to precede
    // SetStateStart, whose progress text already shows the total; without a manifest the total
    // keeps its earlier value.
    if (const engine::AssetBundleManifest* manifest = BundleManager::Instance()->Manifest())
        totalDependencyFileCount = 1 + static_cast<int>(manifest->GetAllDependencies(downloadBundleName).size());
    ShowObject(ObjCloseButton, enableCloseButton);
    SetStateStart();
    StartRoutine(DownloadAssetBundle());
}

void UIDownloadEpisode::SetStateStart() {
    ShowObject(ObjRetryButton, false);
    SetProgress(0);
    SetLang(TextMessage, "Popup_ResoureceDown_Des1");
}

void UIDownloadEpisode::SetStateRetry() {
    ShowObject(ObjRetryButton, true);
    SetLang(TextMessage, "Popup_ResoureceDown_Des2");
}

void UIDownloadEpisode::SetProgress(float value) {
    SetText(TextProgress, ProgressText(value, currentDownloadBundleIndex, totalDependencyFileCount));
    if (engine::Image* icon = ImageEpisodeIcon.Get()) icon->SetFillAmount(value);
}

engine::Routine UIDownloadEpisode::DownloadAssetBundle() { return Download(engine::Ref<UIDownloadEpisode>(this)); }

// Static and given a Ref, so that after each wait it can tell whether the panel still exists
// instead of using a dead one.
engine::Routine UIDownloadEpisode::Download(engine::Ref<UIDownloadEpisode> self) {
    co_await engine::WaitUntil([] { return engine::AssetBundles::CacheReady(); });
    UIDownloadEpisode* panel = self.Get();
    if (!panel) co_return;
    BundleManager* bundles = BundleManager::Instance();
    bundles->uiDownloadEpsiode = engine::Ref<BundleDownloadPanel>(panel);
    // A copy, because the name is needed after the load, when the panel may be gone.
    const std::string name = panel->downloadBundleName;
    co_await bundles->LoadBundle(name);
    panel = self.Get();
    if (!panel) co_return;
    bundles = BundleManager::Instance();
    if (!bundles->IsBundleLoaded(name)) {
        panel->SetStateRetry();
        co_return;
    }
    bundles->uiDownloadEpsiode = {};
    // The finished panel stays for a second before isDone is set, and its object goes half a
    // second after that.
    co_await engine::WaitSeconds(1);
    panel = self.Get();
    if (!panel) co_return;
    panel->isDone = true;
    panel->world().Destroy(&panel->gameObject(), 0.5f);
}

void UIDownloadEpisode::OnPressButtonCancel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    StopAllRoutines();
    // Both flags are set, so isCancel tells a cancelled panel from one that finished its download.
    isCancel = true;
    isDone = true;
    world().Destroy(&gameObject());
}

void UIDownloadEpisode::OnPressButtonRetry() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    StopAllRoutines();
    SetStateStart();
    StartRoutine(DownloadAssetBundle());
}

}  // namespace game
