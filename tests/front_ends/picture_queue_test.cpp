// Snapshots written by the queue's threads: every picture and text on the disk, with its own
// pixels, once the queue is finished; the first failure in the order they were handed over,
// whichever thread met it first; the same with one thread and with the picture memory handed back
// for reuse.
#include <gtest/gtest.h>

#include <filesystem>

#include "forecast/front_ends/picture_queue.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

Framebuffer screen_with(uint8_t colour) {
    Framebuffer screen;
    screen.width = 64;
    screen.height = 48;
    screen.pixels.assign(64 * 48, 0);
    for (int x = 0; x < 64; ++x) screen.at(x, x % 48) = colour;
    return screen;
}

}  // namespace

TEST(PictureQueue, EveryPictureIsWrittenAndTheFirstFailureInHandOverOrderIsKept) {
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        const ScratchFolder scratch;
        // Colours 20 and 30 are not in the 16-colour palette: pictures 3 and 5 fail when
        // they are packed, on a thread of the queue.
        const uint8_t colours[] = {1, 2, 20, 4, 30, 6};
        {
            PictureQueue queue;
            queue.max_threads = threads;
            for (int n = 0; n < 6; ++n) {
                SnapshotFiles files = reusable_files(queue);
                std::string error;
                ASSERT_TRUE(prepare_png_picture(scratch.file(std::to_string(n + 1) + ".png"),
                                                screen_with(colours[n]), &error, STANDARD_PALETTE,
                                                files.picture))
                    << error;
                files.text_path = n % 2 ? scratch.file(std::to_string(n + 1) + ".txt") : "";
                files.text = "picture " + std::to_string(n + 1) + "\n";
                queue_files(queue, std::move(files));
            }
            EXPECT_EQ(finish_pictures(queue),
                      scratch.file("3.png") + ": colour 20 is not in the palette of 16 colours");
            EXPECT_EQ(take_failure(queue), "") << "a failure is given back once";
        }
        for (int n = 0; n < 6; ++n) {
            const std::string path = scratch.file(std::to_string(n + 1) + ".png");
            Framebuffer read;
            const std::string text = scratch.file(std::to_string(n + 1) + ".txt");
            if (colours[n] >= 16) {
                EXPECT_FALSE(std::filesystem::exists(path)) << path;
                EXPECT_FALSE(std::filesystem::exists(text)) << "no text after a failed picture";
                continue;
            }
            EXPECT_EQ(read_bytes(text), n % 2 ? "picture " + std::to_string(n + 1) + "\n" : "");
            ASSERT_TRUE(read_indexed_png(path, read, nullptr)) << path;
            EXPECT_EQ(read.pixels, screen_with(colours[n]).pixels) << path;
        }
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path))
            EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos);
    }
}
