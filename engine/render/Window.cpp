// The one file that speaks SDL: the window, its GL context and the platform's events.
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/SharedLibrary.h"
#include "engine/render/GlDevice.h"

namespace engine {

namespace {

// SDL is opened when the first window is, not when the program starts: a headless run then never
// loads it, nor the dozens of display and sound libraries it brings (they were half of a headless
// start). Where the build links it in (the browser's), the table takes its functions directly.
#define ENGINE_SDL_FUNCTIONS(X) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_GL_CreateContext) \
    X(SDL_GL_DeleteContext) \
    X(SDL_GL_GetDrawableSize) \
    X(SDL_GL_GetProcAddress) \
    X(SDL_GL_MakeCurrent) \
    X(SDL_GetWindowDisplayMode) \
    X(SDL_GL_SetAttribute) \
    X(SDL_GL_SetSwapInterval) \
    X(SDL_GL_SwapWindow) \
    X(SDL_GetCurrentVideoDriver) \
    X(SDL_GetError) \
    X(SDL_GetWindowFlags) \
    X(SDL_GetWindowSize) \
    X(SDL_InitSubSystem) \
    X(SDL_PollEvent) \
    X(SDL_Quit) \
    X(SDL_SetHint) \
    X(SDL_SetWindowFullscreen) \
    X(SDL_getenv)

struct SdlApi {
#define ENGINE_SDL_FUNCTION(name) decltype(&::name) name = nullptr;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_FUNCTION)
#undef ENGINE_SDL_FUNCTION
};
SdlApi sdl;
// SDL's video is up (OpenDisplay); it goes down with the window (SDL_Quit).
bool displayOpen = false;

// True once every function is there; else `error` says what is missing.
bool LoadSdl([[maybe_unused]] std::string& error) {
    if (sdl.SDL_Quit) return true;
#ifdef PLATFORM_LIBRARIES_LINKED
#define ENGINE_SDL_FUNCTION(name) sdl.name = &::name;
    ENGINE_SDL_FUNCTIONS(ENGINE_SDL_FUNCTION)
#undef ENGINE_SDL_FUNCTION
    return true;
#else
    return SharedLibrary::Load(sdl, "libSDL2-2.0.so.0", "SDL 2", "libsdl2-2.0-0",
                               "the SDL 2 found is too old for the game (a function is missing)", error,
                               [](const SharedLibrary& library, SdlApi& loaded) {
#define ENGINE_SDL_FUNCTION(name) library.Find(loaded.name, #name) &&
                                   return ENGINE_SDL_FUNCTIONS(ENGINE_SDL_FUNCTION) true;
#undef ENGINE_SDL_FUNCTION
                               });
#endif
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlDevice> device;
    bool vsync = false;
    bool gles = false;

    ~Impl() {
        device.reset();
        if (context) sdl.SDL_GL_DeleteContext(context);
        if (window) sdl.SDL_DestroyWindow(window);
        // SDL_Quit, not only the video part: it also closes its D-Bus connection.
        sdl.SDL_Quit();
        displayOpen = false;
    }

    // Points of the window to drawable pixels, y turned to grow upward.
    void ToPixels(float px, float py, float& x, float& y) const {
        int w = 1, h = 1, dw = 1, dh = 1;
        sdl.SDL_GetWindowSize(window, &w, &h);
        sdl.SDL_GL_GetDrawableSize(window, &dw, &dh);
        x = px * static_cast<float>(dw) / static_cast<float>(w > 0 ? w : 1);
        y = static_cast<float>(dh) - py * static_cast<float>(dh) / static_cast<float>(h > 0 ? h : 1);
    }
};

namespace {

void* LoadProc(const char* name) { return sdl.SDL_GL_GetProcAddress(name); }

bool TryContext(Window::Impl& impl, bool gles) {
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    impl.context = sdl.SDL_GL_CreateContext(impl.window);
    impl.gles = gles;
    return impl.context != nullptr;
}

// Goes by key codes, which follow the keyboard layout, not by physical position. Unlisted keys
// still produce an event, as Key::Other.
Key ToKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_m: return Key::M;
    default: return Key::Other;
    }
}

} // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

bool Window::OpenDisplay(std::string& error) {
    if (displayOpen) return true;
    if (!LoadSdl(error)) return false;
    // Touches arrive as touches, the mouse as the mouse: no copies of one as the other.
    sdl.SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl.SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl.SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // On X11, GL through EGL: SDL's GLX set-up loads the driver and makes a hidden window and
    // context of its own before EGL loads the driver again, a quarter of the time to the first
    // frame. SDL picks its GL loader when the video starts, so the hint goes first. Where EGL
    // cannot serve, Open turns it off and GLX does. (SDL_VIDEO_X11_FORCE_EGL in the environment
    // still decides.)
    sdl.SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened (") + sdl.SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that draw where nobody sees: a player would
    // face a game running invisibly. They serve only when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = sdl.SDL_GetCurrentVideoDriver() ? sdl.SDL_GetCurrentVideoDriver() : "";
    const char* asked = sdl.SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        sdl.SDL_Quit();
        error = "no display could be opened (SDL found none to show a window on)";
        return false;
    }
    displayOpen = true;
    return true;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (!OpenDisplay(error)) return nullptr;
    const std::string driver = sdl.SDL_GetCurrentVideoDriver() ? sdl.SDL_GetCurrentVideoDriver() : "";
    // From here on the window owns SDL: closing it, or failing to open it, shuts SDL down.
    auto impl = std::make_unique<Impl>();
    sdl.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Where EGL cannot serve (OpenDisplay asked for it), GLX does.
    impl->window = sdl.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!impl->window && driver == "x11") {
        sdl.SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        impl->window = sdl.SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height, flags);
    }
    if (!impl->window) {
        error = std::string("no window could be opened (") + sdl.SDL_GetError() + ")";
        return nullptr;
    }
    // A browser's canvas offers WebGL 2, which is GL ES 3.0; asked for a desktop profile it would
    // still hand out WebGL and the shaders' desktop prelude would not compile.
    const bool esOnly = driver == "emscripten";
    if ((esOnly || !TryContext(*impl, false)) && !TryContext(*impl, true)) {
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context could be made (") + sdl.SDL_GetError() + ")";
        return nullptr;
    }
    impl->vsync = options.vsync && sdl.SDL_GL_SetSwapInterval(1) == 0;
    if (!impl->vsync) sdl.SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::MakeDevice(std::string& error) {
    impl_->device = GlDevice::Create(&LoadProc, impl_->gles, error);
    if (impl_->device) return true;
    error = "the GL driver cannot run the renderer: " + error;
    return false;
}

void Window::Poll(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    while (sdl.SDL_PollEvent(&e)) {
        PlatformEvent p;
        switch (e.type) {
        case SDL_QUIT: p.kind = PlatformEvent::Kind::Quit; break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
            p.kind = PlatformEvent::Kind::Resized;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) continue;
            p.kind = PlatformEvent::Kind::KeyDown;
            p.key = ToKey(e.key.keysym.sym);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
            p.kind = PlatformEvent::Kind::MouseMove;
            impl_->ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), p.x, p.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
            p.kind = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Kind::MouseDown : PlatformEvent::Kind::MouseUp;
            impl_->ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p.x, p.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            p.kind = e.type == SDL_FINGERDOWN     ? PlatformEvent::Kind::FingerDown
                     : e.type == SDL_FINGERMOTION ? PlatformEvent::Kind::FingerMove
                                                  : PlatformEvent::Kind::FingerUp;
            p.finger = static_cast<std::int64_t>(e.tfinger.fingerId);
            // Finger positions come normalised to the window.
            int dw = 1, dh = 1;
            sdl.SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
            p.x = e.tfinger.x * static_cast<float>(dw);
            p.y = (1.0f - e.tfinger.y) * static_cast<float>(dh);
            break;
        }
        default: continue;
        }
        out.push_back(p);
    }
}

void Window::Present() { sdl.SDL_GL_SwapWindow(impl_->window); }

int Window::width() const {
    int w = 1, h = 1;
    sdl.SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 1, h = 1;
    sdl.SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::vsync() const { return impl_->vsync; }

void Window::ToggleFullscreen() {
    const bool full = (sdl.SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    sdl.SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window keeps ownership, so the reference is good only as long as the window lives.
GlDevice& Window::device() { return *impl_->device; }

std::string Window::Describe() const { return impl_->device->Describe(); }

void Window::ReleaseContext() { sdl.SDL_GL_MakeCurrent(impl_->window, nullptr); }

void Window::TakeContext() { sdl.SDL_GL_MakeCurrent(impl_->window, impl_->context); }

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    return sdl.SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 ? mode.refresh_rate : 0;
}

} // namespace engine
