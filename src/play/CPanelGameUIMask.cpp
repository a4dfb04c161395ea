// The board mask: which screen pixels stay open around the board while it
// scrolls. The masks are kept per kind for the run.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/BoardManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUIOrientationVariable.h"
#include "screens/UIManager.h"

namespace game {
namespace {

// Works out the rectangle of screen pixels left open around the board, and draws everything
// outside it in the camera's background colour. EnableGameCameraMasking takes the mask kept in
// UIManager for the requested kind, or has InitGameCameraMasking build and store one, then passes
// it to ShowMaskPixels before the mask root is activated. Disabling hides the root but leaves both
// the stored mask and the filled texture for the next showing.
int Pixel(float v) { return static_cast<int>(std::lround(v)); }

engine::Vector3 BoardScreenPoint() {
    engine::Camera* cam = engine::Camera::Main();
    const BoardManager* board = BoardManager::main.Get();
    if (!cam || !board) return {};
    return cam->WorldToScreenPoint(board->transform().position());
}

}  // namespace

// All four edges are inclusive pixel positions and may lie off screen; ShowMaskPixels does the
// clipping. The portrait and landscape cases apply only to kinds other than Digging.
std::shared_ptr<const GameCameraMask> CPanelGameUI::InitGameCameraMasking(GameCameraMaskingType type) {
    auto mask = std::make_shared<GameCameraMask>();
    mask->width = engine::Screen::Width();
    mask->height = engine::Screen::Height();
    if (type == GameCameraMaskingType::Digging) {
        const engine::Vector3 p = BoardScreenPoint();
        const int off = static_cast<int>(MaskBoardOffsetValue);
        // The -1 on the far edges keeps the size at exactly twice the offset: centre 360 with
        // offset 300 gives 60 to 659, 600 pixels.
        mask->left = Pixel(p.x) - off;
        mask->right = Pixel(p.x) + off - 1;
        mask->bottom = Pixel(p.y) - off;
        mask->top = Pixel(p.y) + off - 1;
    } else if (mask->width < mask->height) {
        const InGameUIOrientationPortrait* layout = Layout();
        const GameMain* gm = GameMain::main.Get();
        engine::Camera* uiCam = gm ? gm->UIGameCamera.Get() : nullptr;
        const engine::GameObject* top = layout ? layout->AnchorBoardPositionTop.Get() : nullptr;
        const engine::GameObject* bottom = layout ? layout->AnchorBoardPositionBottom.Get() : nullptr;
        mask->left = 0;
        mask->right = mask->width - 1;
        if (uiCam && top && bottom) {
            const float topY = uiCam->WorldToScreenPoint(PanelPoint(*top)).y;
            const float bottomY = uiCam->WorldToScreenPoint(PanelPoint(*bottom)).y;
            mask->top = Pixel(topY);
            // Rounds the height, not the lower edge, so the distance between the edges doesn't
            // vary with where the anchors fall. With 1000.4 and 200.6, top is 1000, the height 800
            // and bottom 200, where rounding 200.6 itself would give 201.
            mask->bottom = mask->top - Pixel(topY - bottomY);
        } else {
            engine::Log::Warning("FennickGame CPanelGameUI road mask without board anchors: the whole screen stays open");
            mask->bottom = 0;
            mask->top = mask->height - 1;
        }
    } else {
        const int centre = Pixel(BoardScreenPoint().x);
        mask->bottom = 0;
        mask->top = mask->height - 1;
        // A full-height square centred on the board: on 1920 x 1080 with centre 960, columns 420
        // to 1499 stay open.
        mask->left = centre - mask->height / 2;
        mask->right = mask->left + mask->height - 1;
    }
    if (UIManager* ui = UIManager::Instance()) ui->spriteBGMaskPortrait[static_cast<size_t>(type)] = mask;
    return mask;
}

void CPanelGameUI::EnableGameCameraMasking(GameCameraMaskingType type) {
    std::shared_ptr<const GameCameraMask> mask;
    if (UIManager* ui = UIManager::Instance()) mask = ui->spriteBGMaskPortrait[static_cast<size_t>(type)];
    if (!mask) mask = InitGameCameraMasking(type);
    maskingShown = true;
    maskingType = type;
    shownMask = mask;
    if (engine::Image* image = ImageBGMask.Get())
        image->sprite = type == GameCameraMaskingType::Digging ? "GameCameraMask/Digging" : "GameCameraMask/Marzipath";
    if (engine::Image* bg = ImageGameMaskBG.Get()) bg->sprite = ImageGameBG.Get() ? ImageGameBG.Get()->sprite : "";
    // The mask layer scales with the screen as the background layer does.
    if (engine::CanvasScaler* mask = BGMaskCanvasScaler.Get())
        if (const engine::CanvasScaler* bg = BGCanvasScaler.Get()) mask->matchWidthOrHeight = bg->matchWidthOrHeight;
    if (mask) ShowMaskPixels(mask);
    if (engine::GameObject* root = ObjBGMask.Get()) root->SetActive(true);
}

void CPanelGameUI::ShowMaskPixels(const std::shared_ptr<const GameCameraMask>& held) {
    const GameCameraMask& mask = *held;
    engine::RawImage* pixels = ImageBGMaskPixels.Get();
    if (!pixels) return;
    if (const engine::Camera* cam = engine::Camera::Main()) {
        // Set before the early return below, so a changed background colour shows even when the
        // pixels are kept. The texture holds only alpha, hence the tint's own alpha of 1.
        pixels->color = cam->backgroundColor;
        pixels->color.a = 1;
    }
    // The same mask shows the same pixels: they are filled once per mask.
    if (maskPixelsOf_ == held && pixels->texture) return;
    const int w = std::max(mask.width, 1), h = std::max(mask.height, 1);
    std::shared_ptr<engine::Texture2D> texture = pixels->texture;
    if (!texture || texture->width() != w || texture->height() != h ||
        texture->format() != engine::TextureFormat::Alpha8)
        texture = engine::Texture2D::Create(w, h, engine::TextureFormat::Alpha8);
    std::vector<uint8_t>& data = texture->data();
    // A reused texture still holds the previous opening, so everything is made opaque before the
    // new one is cut.
    std::fill(data.begin(), data.end(), uint8_t{255});
    // Right becomes exclusive here. Columns -100 to 1179 on a width of 1080 clip to 0 and 1080.
    const int left = std::clamp(mask.left, 0, w), right = std::clamp(mask.right + 1, 0, w);
    // An opening wholly beside the screen clips to left == right; the loop then must not run,
    // since left may equal w and index past the last row.
    for (int y = std::max(mask.bottom, 0); y <= std::min(mask.top, h - 1) && left < right; ++y)
        std::memset(&data[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(left)], 0,
                    static_cast<size_t>(right - left));
    texture->Apply();
    pixels->texture = texture;
    // Holding the pointer also keeps the mask alive, so a new mask can't reuse its address and
    // pass for the one already drawn.
    maskPixelsOf_ = held;
}

void CPanelGameUI::DisableGameCameraMasking() {
    maskingShown = false;
    shownMask.reset();
    if (engine::GameObject* root = ObjBGMask.Get()) root->SetActive(false);
    if (engine::Image* bg = ImageGameMaskBG.Get()) bg->sprite.clear();
}

}  // namespace game
