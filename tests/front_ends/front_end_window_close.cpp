// Sends a window the close request that a window manager sends when its close button is
// pressed (WM_DELETE_WINDOW), for the window test under Xvfb, which runs no window manager.
#include <X11/Xlib.h>

bool ask_window_to_close(const char* display, unsigned long window) {
    Display* x = XOpenDisplay(display);
    if (!x)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    XCloseDisplay(x);
    return true;
}
