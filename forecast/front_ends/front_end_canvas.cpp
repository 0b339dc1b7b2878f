#include "forecast/front_ends/front_end_canvas.h"

#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "forecast/front_ends/screen_picture.h"
#include "forecast/front_ends/web_key_names.h"

// clang-format off
EM_JS(void, page_show, (const uint8_t* rgba, int width, int height), {
    if (Module.kovraShow)
        Module.kovraShow(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
// 0: nothing queued; 1: a key, its name in name; 2: a click at (x, y); 3: stop the run.
EM_JS(int, page_next_event, (char* name, int size, int* x, int* y), {
    const event = Module.kovraNextEvent ? Module.kovraNextEvent() : null;
    if (!event)
        return 0;
    if (event.stop)
        return 3;
    if (event.key === undefined) {
        HEAP32[x >> 2] = event.x;
        HEAP32[y >> 2] = event.y;
        return 2;
    }
    stringToUTF8(event.key, name, size);
    return 1;
});
EM_JS(void, page_wait, (int kind), {
    if (Module.kovraWait)
        Module.kovraWait(kind);
});
EM_JS(void, page_ended, (int status), {
    if (Module.kovraEnded)
        Module.kovraEnded(status);
});
// clang-format on

namespace {

constexpr int KEY_WAIT_SLICE_MS = 10;  // how long fetch_keys sleeps when no key is there
constexpr int KEY_NAME_BYTES = 32;     // the longest browser key name taken, and its end

struct Canvas {
    Framebuffer shown;          // the picture on the canvas
    std::vector<uint8_t> rgba;  // conversion buffer
    bool stopped = false;
};

void present(Canvas& canvas, const VirtualPc& pc) {
    Framebuffer picture = visible_picture(pc);
    if (picture.width <= 0 || picture.height <= 0)
        return;
    if (picture.width == canvas.shown.width && picture.height == canvas.shown.height &&
        picture.pixels == canvas.shown.pixels)
        return;
    const std::span<const Rgb> palette = picture_palette(picture);
    canvas.rgba.resize(picture.pixels.size() * 4);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t index = picture.pixels[i];
        const Rgb c = index < palette.size() ? palette[index] : Rgb{255, 255, 255};
        canvas.rgba[4 * i] = c.r;
        canvas.rgba[4 * i + 1] = c.g;
        canvas.rgba[4 * i + 2] = c.b;
        canvas.rgba[4 * i + 3] = 255;
    }
    page_show(canvas.rgba.data(), picture.width, picture.height);
    canvas.shown = std::move(picture);
}

// Takes every queued event: keys as their key texts, clicks as the key of the click box hit.
void take_events(Canvas& canvas, VirtualPc& pc) {
    char name[KEY_NAME_BYTES] = {};
    int x = 0, y = 0;
    for (;;) {
        const int event = page_next_event(name, sizeof name, &x, &y);
        if (event == 0)
            return;
        if (event == 3) {
            canvas.stopped = true;
            return;
        }
        const std::string key = event == 1 ? web_key_text(name) : clicked_key(pc.keys, x, y);
        if (!key.empty())
            pc.keys.pending.push_back(key);
    }
}

void fetch_keys(Canvas& canvas, VirtualPc& pc) {
    present(canvas, pc);
    take_events(canvas, pc);
    if (pc.keys.pending.empty() && !canvas.stopped) {
        emscripten_sleep(KEY_WAIT_SLICE_MS);
        take_events(canvas, pc);
    }
    if (canvas.stopped) {
        // The page has started another run: this one ends as the window's does when closed.
        close_everything(pc);
        throw ProgramEnd{0, ""};
    }
}

}  // namespace

void install_canvas_front_end(VirtualPc& pc) {
    auto canvas = std::make_shared<Canvas>();
    pc.front.present = [canvas](VirtualPc& machine) { present(*canvas, machine); };
    pc.front.wait_begins = [canvas](VirtualPc& machine, WaitKind kind) {
        if (kind == WaitKind::end)
            present(*canvas, machine);
        page_wait(kind == WaitKind::key ? 0 : kind == WaitKind::answer_line ? 1 : 2);
    };
    pc.front.fetch_keys = [canvas](VirtualPc& machine, WaitKind) { fetch_keys(*canvas, machine); };
}

void canvas_run_ended(VirtualPc& pc, int status) {
    if (pc.front.present)
        pc.front.present(pc);
    page_ended(status);
}
