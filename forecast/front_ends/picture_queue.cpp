#include "forecast/front_ends/picture_queue.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

namespace {

std::string write_picture(PngPicture& picture) {
    std::string error;
    if (!finish_png_picture(picture, &error))
        return error.empty() ? picture.path + ": cannot write the PNG file" : error;
    return "";
}

// Collects the oldest picture once it has ended; with wait, waits for it first.
bool collect_oldest(PictureQueue& queue, bool wait) {
    if (queue.running.empty())
        return false;
    std::future<std::string>& oldest = queue.running.front();
    if (!wait && oldest.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    std::string error = oldest.get();
    queue.running.pop_front();
    if (queue.failure.empty())
        queue.failure = std::move(error);
    return true;
}

unsigned running_limit(const PictureQueue& queue) {
    if (queue.max_running > 0)
        return queue.max_running;
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void queue_picture(PictureQueue& queue, PngPicture picture) {
    while (queue.running.size() >= running_limit(queue)) collect_oldest(queue, true);
    const auto shared = std::make_shared<PngPicture>(std::move(picture));
    try {
        queue.running.push_back(
            std::async(std::launch::async, [shared] { return write_picture(*shared); }));
    } catch (const std::system_error&) {
        // No thread to be had: the picture is written here and now.
        std::promise<std::string> written;
        written.set_value(write_picture(*shared));
        queue.running.push_back(written.get_future());
    }
}

std::string take_failure(PictureQueue& queue) {
    while (collect_oldest(queue, false)) {
    }
    return std::exchange(queue.failure, std::string());
}

std::string finish_pictures(PictureQueue& queue) {
    while (collect_oldest(queue, true)) {
    }
    return std::exchange(queue.failure, std::string());
}
