// The web page's front end (built with emscripten only): the screen is copied into the page's
// canvas at every wait, and the keys and clicks the page has queued are fed in. While no key is
// there, fetch_keys sleeps a slice of time in emscripten_sleep, which hands the browser back
// its event loop (the program is built with Asyncify), so the page stays live while the
// program waits.
//
// The page's side (web/page/kovra_page.js) gives the module these functions:
//   kovraShow(rgba, width, height)  a new picture of the screen, 4 bytes a pixel
//   kovraNextEvent()                the next queued event or null: {key: NAME} with a browser
//                                   key name (web_key_names.h), {x, y} a click on screen pixel
//                                   (x, y), {stop: true} the page starts another run
//   kovraWait(kind)                 a wait begins: 0 a key, 1 an answer line, 2 the end
//   kovraEnded(status)              the run is over, with its exit status
#pragma once

#include "forecast/services/virtual_pc.h"

void install_canvas_front_end(VirtualPc& pc);

// Shows the screen as it stands and tells the page that the run ended with status.
void canvas_run_ended(VirtualPc& pc, int status);
