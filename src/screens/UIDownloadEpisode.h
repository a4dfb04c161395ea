#pragma once
// The panel that downloads an episode's content bundle: a filled icon and a
// percentage while the bundle loader reports, then it closes itself once the
// bundle is loaded, or offers a retry when it is not (with no content server
// every request ends in the retry).
#include <string>

#include "data/BundleManager.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIDownloadEpisode : public BundleDownloadPanel {
public:
    std::string downloadBundleName;
    engine::Ref<engine::Image> ImageEpisodeIcon;
    bool isCancel = false;
    bool isDone = false;
    bool isNetError = false;
    engine::Ref<engine::GameObject> ObjCloseButton;
    engine::Ref<engine::GameObject> ObjRetryButton;
    engine::Ref<engine::Text> TextEpisodeNo;
    engine::Ref<engine::Text> TextProgress;
    engine::Ref<engine::Text> TextMessage;
    int totalDependencyFileCount = 1;

    void SetData(int episodeNo, std::string bundleName, bool enableCloseButton);
    void SetProgress(float value) override;
    void SetStateStart();
    void SetStateRetry();
    void OnPressButtonCancel();
    void OnPressButtonRetry();
    engine::Routine DownloadAssetBundle();

    // "45 %" for 0.456, with "(2/3)" after it while more than one file loads.
    static std::string ProgressText(float value, int currentIndex, int totalFiles);

protected:
    bool WantsUpdate() const override { return false; }

private:
    static engine::Routine Download(engine::Ref<UIDownloadEpisode> self);
};

}  // namespace game
