// The one file that speaks SDL: the window, its GL context and the platform's events.
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/render/GlDevice.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlDevice> device;
    bool vsync = false;
    bool gles = false;

    ~Impl() {
        device.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL_Quit, not only the video part: it also closes its D-Bus connection.
        SDL_Quit();
    }

    // Points of the window to drawable pixels, y turned to grow upward.
    void ToPixels(float px, float py, float& x, float& y) const {
        int w = 1, h = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        x = px * static_cast<float>(dw) / static_cast<float>(w > 0 ? w : 1);
        y = static_cast<float>(dh) - py * static_cast<float>(dh) / static_cast<float>(h > 0 ? h : 1);
    }
};

namespace {

void* LoadProc(const char* name) { return SDL_GL_GetProcAddress(name); }

bool TryContext(Window::Impl& impl, bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    impl.context = SDL_GL_CreateContext(impl.window);
    impl.gles = gles;
    return impl.context != nullptr;
}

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

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Touches arrive as touches, the mouse as the mouse: no copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw where nobody sees: a player would
    // face a game running invisibly. They serve only when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_Quit();
        error = "no display could be opened (SDL found none to show a window on)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("no window could be opened (") + SDL_GetError() + ")";
        return nullptr;
    }
    // A browser's canvas offers WebGL 2, which is GL ES 3.0; asked for a desktop profile it would
    // still hand out WebGL and the shaders' desktop prelude would not compile.
    const bool esOnly = driver == "emscripten";
    if ((esOnly || !TryContext(*impl, false)) && !TryContext(*impl, true)) {
        error = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context could be made (") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!impl->vsync) SDL_GL_SetSwapInterval(0);
    impl->device = GlDevice::Create(&LoadProc, impl->gles, error);
    if (!impl->device) {
        error = "the GL driver cannot run the renderer: " + error;
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::Poll(std::vector<PlatformEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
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
            SDL_GL_GetDrawableSize(impl_->window, &dw, &dh);
            p.x = e.tfinger.x * static_cast<float>(dw);
            p.y = (1.0f - e.tfinger.y) * static_cast<float>(dh);
            break;
        }
        default: continue;
        }
        out.push_back(p);
    }
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

int Window::width() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::vsync() const { return impl_->vsync; }

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

GlDevice& Window::device() { return *impl_->device; }

std::string Window::Describe() const { return impl_->device->Describe(); }

} // namespace engine
