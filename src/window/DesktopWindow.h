#pragma once
// The desktop window: shows what the world's scenes hold and feeds the mouse
// and keyboard into the engine's input, so a person can play on a desktop.
// The game never sees SDL; only this folder does.
//
//   window::DesktopWindow w;
//   if (w.Open("Match 3", 0, 0)) w.RunLoop(world);   // until closed or the game quits
//   else  ... run headless ...
//
// Drawing: the frame has the engine Screen's size (the game's portrait
// 720 x 1280 unless set) and is scaled into the window keeping its aspect,
// letterboxed; see SceneDrawer for what is drawn and in which order. Every
// world step draws (a render hook), and the window shows the result.
//
// Input: see WindowInput. Window points map to engine screen pixels (origin
// bottom left) through the letterbox; a press on a bar is ignored, a drag
// that leaves the frame keeps going. Escape is the back key. Closing the
// window quits the world as the engine's quit does (OnQuit, quit hooks, the
// preferences flushed). Minimising pauses the world, restoring resumes it.
//
// Scripted input (WindowOptions::scriptedInput): only the events that an
// EventInjector puts in are input. The desktop's own pointer, keys, focus and
// minimising are left out, so what a test or demo bot does is all that
// happens, whatever other windows on the same display do meanwhile (a window
// opening over this one takes its focus; one closing lets the real pointer
// in, wherever it stands).
//
// Time: RunLoop steps the world with the real time since the previous frame,
// capped at FrameClock::kMaxStep, at the game's target frame rate (which the
// game switches between 50 and 30 as it plays); the world's real time is
// the window's clock while attached. SetClock puts another clock in.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Math.h"
#include "window/FrameClock.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Texture2D;
class World;
}  // namespace engine

namespace window {

class FontLibrary;
class SceneDrawer;
class WindowInput;
class WindowLink;

struct WindowOptions {
    // The software renderer: the same pixels on every machine (tests, screenshots).
    bool software = false;
    // Accept SDL's offscreen driver when no display is found (tests on a
    // machine without X). Otherwise Open fails there, so the program can run
    // headless instead; an offscreen driver asked for through the
    // SDL_VIDEODRIVER variable is always accepted.
    bool allowOffscreen = false;
    // Input only from EventInjector; see the top of this file.
    bool scriptedInput = false;
};

// Where the window's time comes from and how it waits for the next frame.
struct WindowClock {
    std::function<double()> now;            // seconds
    std::function<void(double)> waitFor;    // seconds to wait
};

enum class LoopEnd { NotOpen, WindowClosed, GameQuit };

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // A width or height of 0 or less fits the game's aspect into most of the
    // display's height. False (with a log line) when there is no display or
    // the window cannot be made.
    bool Open(const std::string& title, int width, int height, WindowOptions options = {});
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Runs the game until the window is closed or the game asks to quit
    // (World::RequestQuit); the world has quit either way when it returns.
    LoopEnd RunLoop(engine::World& world);
    // One frame: the window's events into the input, then the world steps dt
    // seconds and draws. False, without stepping, once the window was closed
    // (the world has quit then).
    bool StepOnce(engine::World& world, double dt);

    // Draws the attached world again as it stands, without stepping it (two
    // pictures of one moment, e.g. with some renderers switched off).
    void Redraw();
    // The last frame drawn, at the engine screen's size, row 0 at the bottom.
    std::shared_ptr<engine::Texture2D> Screenshot();

    // Window points (as mouse events give them, origin top left) to engine
    // screen pixels, and back.
    engine::Vector2 WindowToScreen(engine::Vector2 windowPoint) const;
    engine::Vector2 ScreenToWindow(engine::Vector2 screenPoint) const;

    // Hands the web addresses the game opens (Platform::OpenURL) to the
    // desktop's browser; only http and https addresses, others are logged.
    void OpenLinksInBrowser();
    static bool IsWebAddress(const std::string& url);

    uint32_t windowId() const;
    const char* videoDriver() const;
    // Seconds since the window opened, or the set clock's time.
    double Seconds() const;
    // The performance counter and SDL_Delay unless set; an empty clock puts them back.
    void SetClock(WindowClock clock) { clockSet_ = std::move(clock); }

    // Binds the window to a world (RunLoop and StepOnce do it): its input
    // source, its render hook, its real time. One world at a time.
    void Attach(engine::World& world);
    void Detach();

private:
    friend class WindowLink;
    friend class EventInjector;
    void WorldGone() { world_ = nullptr; }
    // Queues a scripted event, handled in its place among the desktop's.
    bool Inject(const SDL_Event& e);
    void PumpEvents();
    void HandleEvent(const SDL_Event& e);
    void HandleInjected(const SDL_Event& marker);
    static bool IsDesktopInput(const SDL_Event& e);
    static uint32_t InjectedEventType();
    void HandleWindowEvent(const SDL_Event& e);
    engine::Vector2 EventPoint(int x, int y) const;  // window points to engine screen pixels
    bool OnFrame(engine::Vector2 windowPoint) const;
    bool EnsureFrame();
    void DrawFrame();
    void Present();
    float PixelsPerPoint() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneDrawer> drawer_;
    std::shared_ptr<WindowInput> input_;
    engine::World* world_ = nullptr;
    int renderHook_ = 0;
    FrameClock clock_;
    WindowClock clockSet_;
    // Scripted events, each announced in SDL's queue by a marker of its serial.
    std::deque<std::pair<int32_t, std::unique_ptr<SDL_Event>>> injected_;
    int32_t injectSerial_ = 0;
    bool scriptedInput_ = false;
    uint64_t counterStart_ = 0;
    bool videoStarted_ = false;
    bool closeRequested_ = false;
    bool minimised_ = false;
    bool ownsUrlHandler_ = false;
};

}  // namespace window
