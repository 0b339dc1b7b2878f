// The window shows one streaming texture of the visible picture (the framebuffer, or the text
// screen drawn with its font), copied with nearest-neighbour scaling into the 4:3 picture
// rectangle of the window. A picture is converted and uploaded only when it differs from the
// one on show or the window needs repainting, so a program waiting for a key costs next to
// nothing: fetch_keys sleeps in SDL_WaitEventTimeout while no key comes.
#include "forecast/front_ends/front_end_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "forecast/front_ends/png_image.h"
#include "forecast/front_ends/snapshot.h"
#include "forecast/services/bitmap_fonts.h"
#include "forecast/services/screen_access.h"

#include <SDL.h>

namespace {

constexpr Uint32 KEY_WAIT_SLICE_MS = 15;  // how long fetch_keys sleeps when no key is there
constexpr Uint32 CURSOR_BLINK_MS = 267;   // the text cursor's on and off times, as on the PC

// SDL_Quit, not only the video subsystem's end, also lets go of SDL's session-bus connection.
void quit_video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texture_width = 0, texture_height = 0;  // pixels
    Framebuffer shown;                          // the picture on show
    bool repaint = true;         // the window needs drawing even if the picture is the same
    bool closed = false;         // the person closed the window
    bool typing_line = false;    // inside an answer line: the text cursor blinks
    std::vector<uint32_t> argb;  // conversion buffer

    ~Window() {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        quit_video();
    }
};

std::string sdl_error(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// The blinking underline under the cell where the next typed character goes.
void draw_text_cursor(Framebuffer& picture, const VirtualPc& pc) {
    const TextScreen& text = pc.text;
    const int cell_height = pc.video_mode == 0 ? FONT_8X16.height : mode_font(pc.video_mode).height;
    const int left = (text.cursor_column - 1) * CELL_WIDTH;
    const int bottom = text.cursor_row * cell_height - 1;
    if (left < 0 || left + CELL_WIDTH > picture.width || bottom < 1 || bottom >= picture.height)
        return;
    const uint8_t colour = pc.video_mode == 2 ? 1 : text.colour & 15;
    for (int y = bottom - 1; y <= bottom; ++y)
        for (int x = left; x < left + CELL_WIDTH; ++x) picture.at(x, y) = colour;
}

void present(Window& w, const VirtualPc& pc) {
    Framebuffer picture = visible_picture(pc);
    if (picture.width <= 0 || picture.height <= 0)
        return;
    if (w.typing_line && (SDL_GetTicks() / CURSOR_BLINK_MS) % 2 == 0)
        draw_text_cursor(picture, pc);
    const bool same = picture.width == w.shown.width && picture.height == w.shown.height &&
                      picture.pixels == w.shown.pixels;
    if (same && !w.repaint)
        return;
    if (!w.texture || w.texture_width != picture.width || w.texture_height != picture.height) {
        if (w.texture)
            SDL_DestroyTexture(w.texture);
        w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
        if (!w.texture)
            throw ServiceError("window: " + sdl_error("cannot make the screen texture"));
        w.texture_width = picture.width;
        w.texture_height = picture.height;
    }
    const std::span<const Rgb> palette = picture_palette(picture);
    w.argb.resize(picture.pixels.size());
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t index = picture.pixels[i];
        const Rgb c = index < palette.size() ? palette[index] : Rgb{255, 255, 255};
        w.argb[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    SDL_UpdateTexture(w.texture, nullptr, w.argb.data(), picture.width * 4);
    int window_width = 0, window_height = 0;
    SDL_GetRendererOutputSize(w.renderer, &window_width, &window_height);
    const PictureRect r = picture_rect(window_width, window_height);
    const SDL_Rect target{r.x, r.y, r.width, r.height};
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    SDL_RenderPresent(w.renderer);
    w.shown = std::move(picture);
    w.repaint = false;
}

// The key text of a key that gives no text input, or "" for keys that mean nothing here.
std::string key_text(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "\r";
        case SDLK_BACKSPACE:
            return "\b";
        case SDLK_ESCAPE:
            return "\x1b";
        case SDLK_TAB:
            return "\t";
        case SDLK_UP:
            return std::string("\0H", 2);
        case SDLK_DOWN:
            return std::string("\0P", 2);
        case SDLK_LEFT:
            return std::string("\0K", 2);
        case SDLK_RIGHT:
            return std::string("\0M", 2);
        case SDLK_HOME:
            return std::string("\0G", 2);
        case SDLK_END:
            return std::string("\0O", 2);
        case SDLK_PAGEUP:
            return std::string("\0I", 2);
        case SDLK_PAGEDOWN:
            return std::string("\0Q", 2);
        case SDLK_INSERT:
            return std::string("\0R", 2);
        case SDLK_DELETE:
            return std::string("\0S", 2);
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10)
        return std::string{'\0', static_cast<char>(';' + (key - SDLK_F1))};
    return "";
}

// A left click on a click box of the wait on show is that box's key; elsewhere nothing. The
// click's place is in window units, the picture's in renderer pixels (they differ on a
// high-density display).
void click(Window& w, VirtualPc& pc, const SDL_MouseButtonEvent& button) {
    if (button.button != SDL_BUTTON_LEFT || pc.keys.click_boxes.empty())
        return;
    int window_width = 0, window_height = 0, output_width = 0, output_height = 0;
    SDL_GetWindowSize(w.window, &window_width, &window_height);
    SDL_GetRendererOutputSize(w.renderer, &output_width, &output_height);
    if (window_width <= 0 || window_height <= 0)
        return;
    const int x = static_cast<int>(long{button.x} * output_width / window_width);
    const int y = static_cast<int>(long{button.y} * output_height / window_height);
    const std::optional<ScreenPoint> point = screen_point(picture_rect(output_width, output_height),
                                                          w.shown.width, w.shown.height, x, y);
    if (!point)
        return;
    const std::string key = clicked_key(pc.keys, point->x, point->y);
    if (!key.empty())
        pc.keys.pending.push_back(key);
}

void handle_event(Window& w, VirtualPc& pc, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            w.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                w.closed = true;
            else
                w.repaint = true;  // exposed, resized, restored: draw again
            break;
        case SDL_TEXTINPUT:
            // Printable ASCII only: the keyboard of the program's machine had no others.
            for (const char* p = event.text.text; *p; ++p)
                if (*p >= 32 && *p <= 126)
                    pc.keys.pending.push_back(std::string(1, *p));
            break;
        case SDL_KEYDOWN: {
            const std::string text = key_text(event.key.keysym.sym);
            if (!text.empty())
                pc.keys.pending.push_back(text);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            click(w, pc, event.button);
            break;
        default:
            break;
    }
}

void fetch_keys(Window& w, VirtualPc& pc, WaitKind kind) {
    w.typing_line = kind == WaitKind::answer_line;
    present(w, pc);
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(w, pc, event);
    if (pc.keys.pending.empty() && !w.closed && SDL_WaitEventTimeout(&event, KEY_WAIT_SLICE_MS)) {
        handle_event(w, pc, event);
        while (SDL_PollEvent(&event)) handle_event(w, pc, event);
    }
    if (w.closed) {
        close_everything(pc);
        throw ProgramEnd{0, ""};
    }
    if (w.repaint)
        present(w, pc);
}

// A run stopped on an error: the screen with its message stays up, and says so in the title,
// until a key is pressed or the window is closed.
void hold_after_error(Window& w, VirtualPc& pc) {
    if (w.closed)
        return;
    SDL_SetWindowTitle(w.window, "KOVRA - stopped: press a key or close the window");
    present(w, pc);
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT || event.type == SDL_KEYDOWN ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            return;
        if (event.type == SDL_WINDOWEVENT)
            present(w, pc);
    }
}

// Once the window is on the desktop its frame is known: the window then takes the largest
// picture that fits the usable desktop (less the frame and the task bars) and is centred.
void fit_to_desktop(SDL_Window* window) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;  // not known (no window manager): no frame
    const WindowSize size = first_window_size(usable.w - left - right, usable.h - top - bottom);
    SDL_SetWindowSize(window, size.width, size.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

}  // namespace

extern "C" KOVRA_WINDOW_EXPORT int kovra_window_interface() {
    return KOVRA_WINDOW_INTERFACE;
}

extern "C" KOVRA_WINDOW_EXPORT bool kovra_window_install(VirtualPc& pc, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error)
            *error = sdl_error("cannot open the display");
        quit_video();
        return false;
    }
    auto w = std::make_shared<Window>();
    w->window = SDL_CreateWindow("KOVRA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window)
        w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (!w->renderer && w->window)
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->window || !w->renderer) {
        if (error)
            *error = sdl_error("cannot open the window");
        return false;
    }
    SDL_SetWindowMinimumSize(w->window, 320, 240);
    fit_to_desktop(w->window);
    SDL_StartTextInput();
    pc.front = FrontEnd{};
    pc.front.present = [w](VirtualPc& machine) { present(*w, machine); };
    pc.front.wait_begins = [w](VirtualPc& machine, WaitKind kind) {
        w->typing_line = kind == WaitKind::answer_line;
        if (kind != WaitKind::end)
            present(*w, machine);
    };
    pc.front.fetch_keys = [w](VirtualPc& machine, WaitKind kind) { fetch_keys(*w, machine, kind); };
    pc.front.hold_after_error = [w](VirtualPc& machine) { hold_after_error(*w, machine); };
    present(*w, pc);
    return true;
}
