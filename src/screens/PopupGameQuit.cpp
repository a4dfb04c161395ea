#include "screens/PopupGameQuit.h"

#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"

namespace game {

void PopupGameQuit::OnClickRetry() {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    CloseSelf();
    if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

}  // namespace game
