// Pictures deflated and written on threads of their own while the run goes on: a snapshot
// costs the run only the packing of its pixels and the making of its file, not the deflating.
//
// Each picture handed over is written by its own thread, at most max_running at a time (more
// wait for the oldest to end first). The first failure is kept, in the order the pictures were
// handed over, and given back by take_failure or finish_pictures; the pictures after a failed
// one are still written. A queue that goes out of scope waits for its pictures.
#pragma once

#include <deque>
#include <future>
#include <string>

#include "forecast/front_ends/png_image.h"

struct PictureQueue {
    std::deque<std::future<std::string>> running;  // each gives its error, empty when written
    std::string failure;                           // the first error of the ended ones
    unsigned max_running = 0;                      // 0: the processor count, at least 1
};

// Writes picture on a thread of its own (on this one when no thread can be started).
void queue_picture(PictureQueue& queue, PngPicture picture);

// The first error of the pictures that have ended so far, taken out of the queue (empty when
// none failed); does not wait.
std::string take_failure(PictureQueue& queue);

// Waits until every picture has ended; returns the first error as take_failure does.
std::string finish_pictures(PictureQueue& queue);
