// Snapshots written by a few threads of their own while the run goes on: a snapshot costs the
// run only a copy of its pixels and its text, not the deflating or the making of the files.
//
// The threads are started with the first picture and kept until the queue goes out of scope,
// which waits for every picture handed over. Each thread keeps its working memory from picture
// to picture, and a written picture's copy of the screen is handed back for the next one, so a
// run of a dozen pictures asks the system for memory only for the first few. The first failure,
// in the order the pictures were handed over, is kept and given back by take_failure or
// finish_pictures; the pictures after a failed one are still written.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forecast/front_ends/snapshot.h"

struct PictureQueue {
    std::mutex lock;  // guards everything below but the threads themselves
    std::condition_variable work_waiting, work_ended;
    std::deque<std::pair<long, SnapshotFiles>> waiting;  // handed over (with their numbers), not
                                                         // yet taken by a thread
    std::vector<SnapshotFiles> spare;  // written ones, their copies of a screen to be reused
    long handed_over = 0;              // pictures handed over so far
    long ended = 0;                    // pictures written, or failed, so far
    long failed_number = -1;           // hand-over number of the first failure kept, -1: none
    std::string failure;               // its error
    bool closing = false;
    unsigned max_threads = 0;  // 0: one a processor less the run's own, at least 1, at most 4
    std::vector<std::thread> threads;

    PictureQueue() = default;
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;
    ~PictureQueue();
};

// A record to fill with prepare_snapshot (or prepare_png_picture, for a picture alone): a written
// one's, whose pixel memory can be reused, or a new one.
SnapshotFiles reusable_files(PictureQueue& queue);

// Hands the files over to be written by write_snapshot_files (here and now when no thread can
// be started).
void queue_files(PictureQueue& queue, SnapshotFiles files);

// The first error of the pictures that have ended so far, taken out of the queue (empty when
// none failed); does not wait.
std::string take_failure(PictureQueue& queue);

// Waits until every picture handed over has ended; returns the first error as take_failure.
std::string finish_pictures(PictureQueue& queue);
