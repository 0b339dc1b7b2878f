#include "forecast/front_ends/picture_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

constexpr unsigned MOST_THREADS = 4;  // a run makes a picture every millisecond or so

std::string write_files(SnapshotFiles& files) {
    std::string error;
    if (!write_snapshot_files(files, &error))
        return error.empty() ? files.picture.path + ": cannot write the PNG file" : error;
    return "";
}

// Called with the lock held.
void note_end(PictureQueue& queue, long number, std::string error, SnapshotFiles files) {
    if (!error.empty() && (queue.failed_number < 0 || number < queue.failed_number)) {
        queue.failed_number = number;
        queue.failure = std::move(error);
    }
    ++queue.ended;
    queue.spare.push_back(std::move(files));
}

void write_pictures(PictureQueue& queue) {
    std::unique_lock<std::mutex> held(queue.lock);
    for (;;) {
        queue.work_waiting.wait(held, [&] { return queue.closing || !queue.waiting.empty(); });
        if (queue.waiting.empty())
            return;  // closing, and nothing is left
        auto [number, files] = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        held.unlock();
        std::string error = write_files(files);
        held.lock();
        note_end(queue, number, std::move(error), std::move(files));
        queue.work_ended.notify_all();
    }
}

unsigned thread_limit(const PictureQueue& queue) {
    if (queue.max_threads > 0)
        return queue.max_threads;
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, MOST_THREADS);
}

std::string take_kept_failure(PictureQueue& queue) {
    queue.failed_number = -1;
    return std::exchange(queue.failure, std::string());
}

}  // namespace

PictureQueue::~PictureQueue() {
    {
        const std::lock_guard<std::mutex> held(lock);
        closing = true;
    }
    work_waiting.notify_all();
    for (std::thread& thread : threads) thread.join();
}

SnapshotFiles reusable_files(PictureQueue& queue) {
    const std::lock_guard<std::mutex> held(queue.lock);
    if (queue.spare.empty())
        return SnapshotFiles{};
    SnapshotFiles files = std::move(queue.spare.back());
    queue.spare.pop_back();
    return files;
}

void queue_files(PictureQueue& queue, SnapshotFiles files) {
    std::unique_lock<std::mutex> held(queue.lock);
    const long number = ++queue.handed_over;
    const bool more_threads_wanted =
        queue.threads.size() < thread_limit(queue) &&
        queue.handed_over - queue.ended > static_cast<long>(queue.threads.size());
    if (more_threads_wanted) {
        try {
            queue.threads.emplace_back(write_pictures, std::ref(queue));
        } catch (const std::system_error&) {
            // No thread to be had now: the ones there are (if any) do the work.
        }
    }
    if (queue.threads.empty()) {
        held.unlock();
        std::string error = write_files(files);
        held.lock();
        note_end(queue, number, std::move(error), std::move(files));
        return;
    }
    queue.waiting.emplace_back(number, std::move(files));
    queue.work_waiting.notify_one();
}

std::string take_failure(PictureQueue& queue) {
    const std::lock_guard<std::mutex> held(queue.lock);
    return take_kept_failure(queue);
}

std::string finish_pictures(PictureQueue& queue) {
    std::unique_lock<std::mutex> held(queue.lock);
    queue.work_ended.wait(held, [&] { return queue.ended == queue.handed_over; });
    return take_kept_failure(queue);
}
