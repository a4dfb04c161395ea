/*
 * Opens an SDL window with a renderer and an offscreen frame texture of the engine screen's size,
 * and plays a world in it. StepOnce attaches the world, handles the waiting events and then steps
 * it; the render hook set by Attach draws the scenes into the frame, and Present scales the frame
 * into the window. The frame size and the renderer's output size together give the letterbox,
 * which places the picture and also maps points between window and screen. A world can be attached
 * only after Open has succeeded. Close lets go of the world first and then frees resources before
 * the ones they depend on.
 */
#include "window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "window/FontLibrary.h"
#include "window/Letterbox.h"
#include "window/SceneDrawer.h"
#include "window/WindowInput.h"

namespace window {

// Lives with the world: when the world goes first, the window forgets it
// instead of removing hooks from freed memory.
class WindowLink final : public engine::WorldService {
public:
    explicit WindowLink(engine::World&) {}
    ~WindowLink() override {
        // Detach clears this pointer, so only a window still attached is told. WorldGone just
        // drops the window's world pointer, which makes a later Detach return at once.
        if (window) window->WorldGone();
    }
    DesktopWindow* window = nullptr;
};

namespace {

constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;

bool Headless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// A variable that is set but empty counts as not asked for.
bool DriverAskedFor() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && *v;
}

// The game's aspect in most of the display's height.
void DefaultSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 0, 0};
    // If the query fails or reports no height, 800 is used. With 1000 usable rows and a 720 x 1280
    // screen, the height is 900 and the width 900 * 720 / 1280 = 506.
    int h = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 ? usable.h * 9 / 10 : 800;
    h = std::max(h, kMinHeight);
    width = std::max(h * engine::Screen::Width() / std::max(engine::Screen::Height(), 1), kMinWidth);
    height = h;
}

}  // namespace

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(const std::string& title, int width, int height, WindowOptions options) {
    // Opening again drops the earlier window, its world and its link handler, so Attach and
    // OpenLinksInBrowser have to be called anew.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Info(std::string("DesktopWindow Open: no display: ") + SDL_GetError());
        return false;
    }
    // Set at once, so that Close on any failure below balances the subsystem start.
    videoStarted_ = true;
    if (Headless(SDL_GetCurrentVideoDriver()) && !options.allowOffscreen && !DriverAskedFor()) {
        engine::Log::Info("DesktopWindow Open: no display (only an offscreen video driver)");
        Close();
        return false;
    }
    // One missing dimension replaces both: 500 x 0 does not keep the 500.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    // SDL reads this hint when a texture is created, so it must be set before EnsureFrame makes
    // the frame.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) {
        // Target textures are required because the scene is drawn into the frame, not straight
        // into the window. When no accelerated renderer can be made, the software one is tried
        // next.
        Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_ && !options.software)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_SOFTWARE);
    }
    if (!window_ || !renderer_) {
        engine::Log::Error(std::string("DesktopWindow Open: cannot make the window: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
    SDL_StartTextInput();  // typed text for the game's input fields
    fonts_ = std::make_unique<FontLibrary>();
    drawer_ = std::make_unique<SceneDrawer>(renderer_, *fonts_);
    input_ = std::make_shared<WindowInput>();
    // Time zero for Seconds.
    counterStart_ = SDL_GetPerformanceCounter();
    closeRequested_ = false;
    minimised_ = false;
    scriptedInput_ = options.scriptedInput;
    if (!EnsureFrame()) {
        Close();
        return false;
    }
    // The new frame was cleared to black, so the window shows black until a world step draws.
    Present();
    return true;
}

// Works on a half-opened window and when called twice, since each handle is tested and then
// nulled.
void DesktopWindow::Close() {
    // Must come first: the hook and the time source call into this window, and the input source is
    // recognised by comparing it with input_.
    Detach();
    if (ownsUrlHandler_) {
        engine::Platform::SetURLHandler({});
        ownsUrlHandler_ = false;
    }
    drawer_.reset();  // its textures go before the renderer
    fonts_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Scripted events not handled yet go with the window, their markers too.
    injected_.clear();
    // The markers are flushed while the event queue is still up; quitting the subsystem may take
    // the queue with it.
    if (videoStarted_) SDL_FlushEvent(InjectedEventType());
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    counterStart_ = 0;
}

void DesktopWindow::Attach(engine::World& world) {
    // Attaching the same world again does nothing, which lets StepOnce call this every frame.
    if (world_ == &world || !isOpen()) return;
    Detach();
    world_ = &world;
    world.Service<engine::InputSystem>().SetSource(input_);
    // The hook and the time source below capture this, so they must not outlive the window; Detach
    // removes both.
    renderHook_ = world.AddHook(engine::FrameHook::Render, [this] {
        DrawFrame();
        Present();
    });
    world.SetRealTimeSource([this] { return Seconds(); });
    world.Service<WindowLink>().window = this;
}

void DesktopWindow::Detach() {
    if (!world_) return;
    engine::World& w = *world_;
    world_ = nullptr;
    // The source is taken back only if it is still this window's; one that somebody else has set
    // since stays in place.
    if (auto* input = w.FindService<engine::InputSystem>(); input && input->source() == input_.get())
        input->SetSource(nullptr);
    w.RemoveHook(renderHook_);
    w.SetRealTimeSource({});
    if (auto* link = w.FindService<WindowLink>()) link->window = nullptr;
}

double DesktopWindow::Seconds() const {
    // A set clock wins even when the window is closed. Otherwise a closed window reads 0.
    if (clockSet_.now) return clockSet_.now();
    if (!counterStart_) return 0;
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

uint32_t DesktopWindow::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

const char* DesktopWindow::videoDriver() const { return window_ ? SDL_GetCurrentVideoDriver() : nullptr; }

bool DesktopWindow::StepOnce(engine::World& world, double dt) {
    if (!isOpen()) return false;
    Attach(world);
    PumpEvents();
    if (closeRequested_) {
        // The window is only hidden here: isOpen stays true and Screenshot still works until
        // Close.
        SDL_HideWindow(window_);
        world.Quit();
        return false;
    }
    world.StepSeconds(dt);
    return true;
}

LoopEnd DesktopWindow::RunLoop(engine::World& world) {
    if (!isOpen()) return LoopEnd::NotOpen;
    Attach(world);
    // A fresh clock keeps the time since an earlier run out of the first frame's step.
    clock_ = FrameClock();
    for (;;) {
        double dt = clock_.BeginFrame(Seconds(), world.time().targetFrameRate);
        if (!StepOnce(world, dt)) return LoopEnd::WindowClosed;
        // Tested after the step, so the frame in which the game asks to quit is still finished and
        // drawn.
        if (world.quitRequested()) {
            world.Quit();
            return LoopEnd::GameQuit;
        }
        double wait = clock_.WaitAfter(Seconds());
        // A frame that used up its time goes straight on to the next one.
        if (wait <= 0) continue;
        // The two clock functions are independent: a clock with only now set still waits through
        // SDL_Delay. That wait is rounded to whole milliseconds, so 0.0124 s becomes 12.
        if (clockSet_.waitFor) clockSet_.waitFor(wait);
        else SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000)));
    }
}

// ---------------------------------------------------------------- drawing

bool DesktopWindow::EnsureFrame() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // The frame is kept while the engine screen's size is unchanged. A new size, say 1080 x 1920
    // after 720 x 1280, makes a new texture and the old picture is lost.
    if (frame_ && w == frameWidth_ && h == frameHeight_) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame_) {
        engine::Log::Error(std::string("DesktopWindow: cannot make the frame: ") + SDL_GetError());
        frameWidth_ = frameHeight_ = 0;
        return false;
    }
    // Present copies the frame as it is; with blending, alpha left by the drawing would let the
    // black background through.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = w;
    frameHeight_ = h;
    // A new target texture has undefined contents, so it is cleared before anything can show it.
    SDL_SetRenderTarget(renderer_, frame_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void DesktopWindow::DrawFrame() {
    if (!world_ || !EnsureFrame()) return;
    SDL_SetRenderTarget(renderer_, frame_);
    drawer_->Draw(*world_, frameWidth_, frameHeight_);
    // Back to the window, which is where Present draws.
    SDL_SetRenderTarget(renderer_, nullptr);
}

void DesktopWindow::Redraw() {
    if (!world_) return;
    DrawFrame();
    Present();
}

void DesktopWindow::Present() {
    if (!renderer_) return;
    int ow = 0, oh = 0;
    // Output size is in pixels, which on a high-density display is more than the window's size in
    // points.
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox box = Letterbox::Fit(frameWidth_, frameHeight_, static_cast<float>(ow), static_cast<float>(oh));
    // A clip rectangle still set would cut both the clear and the copy.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The clear paints the bars: a 720 x 1280 frame in a 1000 x 1280 output leaves 280 columns
    // uncovered.
    SDL_RenderClear(renderer_);
    SDL_FRect dst{box.x, box.y, box.width, box.height};
    if (frame_) SDL_RenderCopyF(renderer_, frame_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

std::shared_ptr<engine::Texture2D> DesktopWindow::Screenshot() {
    if (!frame_) return nullptr;
    auto shot = engine::Texture2D::Create(frameWidth_, frameHeight_);
    std::vector<uint8_t> rows(static_cast<size_t>(frameWidth_) * frameHeight_ * 4);
    // The current target is remembered and put back, so a screenshot taken in the middle of
    // drawing does not redirect the rest of it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, frame_);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), frameWidth_ * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (rc != 0) {
        engine::Log::Error(std::string("DesktopWindow Screenshot: ") + SDL_GetError());
        return nullptr;
    }
    // The frame's top row is the texture's last.
    const size_t stride = static_cast<size_t>(frameWidth_) * 4;
    // With 1280 rows, row 0 of the frame goes to row 1279 of the texture and row 1279 to row 0.
    for (int y = 0; y < frameHeight_; ++y)
        std::memcpy(&shot->data()[static_cast<size_t>(frameHeight_ - 1 - y) * stride], &rows[static_cast<size_t>(y) * stride],
                    stride);
    shot->Apply();
    return shot;
}

// ---------------------------------------------------------------- coordinates

float DesktopWindow::PixelsPerPoint() const {
    if (!window_ || !renderer_) return 1;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // A window 400 points wide with 800 output pixels gives 2. The width alone decides, for both
    // axes; sizes that are not known give 1.
    return ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.f;
}

engine::Vector2 DesktopWindow::WindowToScreen(engine::Vector2 windowPoint) const {
    if (!renderer_) return windowPoint;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // The letterbox is in output pixels, so points are scaled first: at 2 pixels per point, (100,
    // 50) becomes (200, 100). ScreenToWindow undoes the two steps in reverse order.
    float ppp = PixelsPerPoint();
    Letterbox box = Letterbox::Fit(frameWidth_, frameHeight_, static_cast<float>(ow), static_cast<float>(oh));
    return box.WindowToScreen(windowPoint * ppp);
}

engine::Vector2 DesktopWindow::ScreenToWindow(engine::Vector2 screenPoint) const {
    if (!renderer_) return screenPoint;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float ppp = PixelsPerPoint();
    Letterbox box = Letterbox::Fit(frameWidth_, frameHeight_, static_cast<float>(ow), static_cast<float>(oh));
    return box.ScreenToWindow(screenPoint) / ppp;
}

bool DesktopWindow::OnFrame(engine::Vector2 windowPoint) const {
    if (!renderer_) return false;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Letterbox box = Letterbox::Fit(frameWidth_, frameHeight_, static_cast<float>(ow), static_cast<float>(oh));
    return box.Contains(windowPoint * PixelsPerPoint());
}

engine::Vector2 DesktopWindow::EventPoint(int x, int y) const {
    return WindowToScreen({static_cast<float>(x), static_cast<float>(y)});
}

// ---------------------------------------------------------------- links

bool DesktopWindow::IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // No spaces or control characters: the address goes to another program.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void DesktopWindow::OpenLinksInBrowser() {
    // Tells Close to remove the handler; without the flag, Close leaves a handler set elsewhere
    // alone. The handler captures nothing of this window.
    ownsUrlHandler_ = true;
    engine::Platform::SetURLHandler([](const std::string& url) {
        if (!IsWebAddress(url)) {
            engine::Log::Error("DesktopWindow OpenURL: not a web address, not opened: " + url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0) engine::Log::Error(std::string("DesktopWindow OpenURL: ") + SDL_GetError());
    });
}

}  // namespace window
