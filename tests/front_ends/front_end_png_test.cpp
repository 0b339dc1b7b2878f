// Indexed PNG files: colour numbers come back exactly, and bad files and screens are refused
// with a line that names the file.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "forecast/front_ends/png_image.h"
#include "tests/support/png_reader/png_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

// Screens built by patterned go out through write_indexed_png and come back through
// read_indexed_png, and the pixels must be equal. patterned lays runs of three equal pixels and
// shifts the numbers by 7 from row to row, so with 16 colours a slipped row shows up: (10, 2)
// holds (3 + 14) % 16 = 1. The refusal tests check the error text as well as the false result. No
// state passes between tests, as each makes its own ScratchFolder.
Framebuffer patterned(int width, int height, int colours) {
    Framebuffer screen{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            screen.at(x, y) = static_cast<uint8_t>((x / 3 + y * 7) % colours);
    return screen;
}

}  // namespace

TEST(FrontEndPng, SixteenColourScreenRoundTripsExactly) {
    const ScratchFolder scratch;
    const std::string path = scratch.path.string() + "/sixteen.png";
    const Framebuffer screen = patterned(640, 480, 16);
    std::string error;
    ASSERT_TRUE(write_indexed_png(path, screen, &error)) << error;
    Framebuffer back;
    ASSERT_TRUE(read_indexed_png(path, back, &error)) << error;
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    EXPECT_EQ(back.pixels, screen.pixels);
}

TEST(FrontEndPng, EveryPaletteSizeAndOddWidthRoundTripsExactly) {
    // 1, 2, 4 and 8 bits a pixel, rows that end inside a byte, one-pixel pictures.
    const ScratchFolder scratch;
    std::vector<Rgb> palette(256);
    // Red equals the index, so no two entries share a colour.
    for (size_t k = 0; k < palette.size(); ++k) palette[k] = {uint8_t(k), uint8_t(255 - k), 7};
    // The counts lie on both sides of each depth limit: 2 colours fit in 1 bit, 3 need 2, 5 need 4
    // and 17 need 8. Even with 256 colours the 13 x 260 picture uses every number, because y * 7 %
    // 256 takes all 256 values within 256 rows; 641 x 4 stops at 213 + 21 = 234.
    for (int colours : {1, 2, 3, 4, 5, 16, 17, 256})
        for (auto [width, height] : {std::pair{1, 1}, {7, 3}, {9, 5}, {641, 4}, {13, 260}}) {
            SCOPED_TRACE(std::to_string(colours) + " colours, " + std::to_string(width) + " x " +
                         std::to_string(height));
            // One name serves all 40 passes, so after the first the writer replaces a picture of
            // another size.
            const std::string path = scratch.file("depths.png");
            const Framebuffer screen = patterned(width, height, colours);
            std::string error;
            // The span is cut to the number of colours in use, which makes colours - 1, the
            // highest number patterned can give, its last entry.
            ASSERT_TRUE(
                write_indexed_png(path, screen, &error, std::span(palette.data(), size_t(colours))))
                << error;
            Framebuffer back;
            ASSERT_TRUE(read_indexed_png(path, back, &error)) << error;
            EXPECT_EQ(back.width, width);
            EXPECT_EQ(back.height, height);
            EXPECT_EQ(back.pixels, screen.pixels);
        }
}

TEST(FrontEndPng, TwoColourScreenUsesBlackAndWhite) {
    const ScratchFolder scratch;
    const Framebuffer screen = patterned(640, 200, 2);
    // Comparing data() pointers checks which palette object was chosen, not merely that the
    // colours are equal, so picture_palette has to return a view of the constant itself.
    EXPECT_EQ(picture_palette(screen).data(), TWO_COLOUR_PALETTE.data());
    // The same two colours at height 480 get the standard palette: colour numbers 0 and 1 alone
    // are not enough, the 640 x 200 size counts too.
    Framebuffer mode12 = patterned(640, 480, 2);
    EXPECT_EQ(picture_palette(mode12).data(), STANDARD_PALETTE.data());
    Framebuffer mode2_with_colour = screen;
    // A single pixel above colour 1 is enough to rule out the two-colour palette.
    mode2_with_colour.at(5, 5) = 4;
    EXPECT_EQ(picture_palette(mode2_with_colour).data(), STANDARD_PALETTE.data());

    const std::string path = scratch.path.string() + "/two.png";
    std::string error;
    ASSERT_TRUE(write_indexed_png(path, screen, &error, TWO_COLOUR_PALETTE)) << error;
    Framebuffer back;
    ASSERT_TRUE(read_indexed_png(path, back, &error)) << error;
    EXPECT_EQ(back.pixels, screen.pixels);
}

TEST(FrontEndPng, RefusesScreensItCannotWrite) {
    const ScratchFolder scratch;
    const std::string path = scratch.path.string() + "/refused.png";
    // Clears the name first, so that the exists check below can speak only of what the refused
    // write left behind.
    std::filesystem::remove(path);
    std::string error;
    Framebuffer screen = patterned(8, 4, 2);
    // Two entries allow numbers 0 and 1, so 2 is the first number out of range.
    screen.at(3, 2) = 2;
    EXPECT_FALSE(write_indexed_png(path, screen, &error, TWO_COLOUR_PALETTE));
    EXPECT_EQ(error, path + ": colour 2 is not in the palette of 2 colours");
    EXPECT_FALSE(std::filesystem::exists(path));

    // 8 x 4 needs 32 bytes and this has 31, so the sides are fine and only the pixel count gives
    // the fault away.
    Framebuffer short_pixels{8, 4, std::vector<uint8_t>(31)};
    EXPECT_FALSE(write_indexed_png(path, short_pixels, &error));
    EXPECT_EQ(error, path + ": the picture has no valid size (8 x 4)");

    const std::string no_folder = scratch.path.string() + "/no-such-folder/x.png";
    EXPECT_FALSE(write_indexed_png(no_folder, patterned(8, 4, 2), &error));
    EXPECT_EQ(error, no_folder + ": cannot create the file (No such file or directory)");
}

TEST(FrontEndPng, APictureNamedByALinkGoesToItsTargetAndSpecialFilesAreRefused) {
    const ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path / "kept");
    scratch.write("kept/map.png", "old");
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory, so this leads to kept/map.png in the scratch folder.
    std::filesystem::create_symlink("kept/map.png", scratch.path / "link.png");
    std::string error;
    ASSERT_TRUE(write_indexed_png(scratch.file("link.png"), patterned(8, 4, 2), &error)) << error;
    // Renaming a finished file over the link's own name would turn the link into a regular file,
    // with the old picture left in kept.
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.path / "link.png"));
    Framebuffer back;
    ASSERT_TRUE(read_indexed_png(scratch.file("kept/map.png"), back, &error)) << error;
    EXPECT_EQ(back.pixels, patterned(8, 4, 2).pixels);

    // Opening a FIFO to write would wait for a reader for ever; it is refused and stays.
    ASSERT_EQ(mkfifo(scratch.file("fifo.png").c_str(), 0600), 0);
    EXPECT_FALSE(write_indexed_png(scratch.file("fifo.png"), patterned(8, 4, 2), &error));
    EXPECT_EQ(error, scratch.file("fifo.png") +
                         ": cannot create the file (it is a FIFO, not a regular file)");
    EXPECT_TRUE(std::filesystem::is_fifo(scratch.path / "fifo.png"));
    EXPECT_FALSE(write_indexed_png(scratch.file("kept"), patterned(8, 4, 2), &error));
    EXPECT_EQ(error, scratch.file("kept") + ": cannot create the file (it is a folder)");
    int entries = 0;
    // The iterator does not go down into folders, so map.png inside kept is not counted.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.path))
        ++entries;
    EXPECT_EQ(entries, 3);  // kept, link.png, fifo.png: no temporary file
}

TEST(FrontEndPng, RefusesFilesThatAreNotPalettePictures) {
    const ScratchFolder scratch;
    const std::string folder = scratch.path.string();
    std::string error;
    Framebuffer back;

    EXPECT_FALSE(read_indexed_png(folder + "/missing.png", back, &error));
    EXPECT_EQ(error, folder + "/missing.png: cannot open the file (No such file or directory)");

    const std::string grey = folder + "/grey.png";
    // libpng's simplified API needs the structure zeroed before use, its opaque pointer above all;
    // version must then be set.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 2;
    image.format = PNG_FORMAT_GRAY;
    const uint8_t pixels[8] = {0, 50, 100, 150, 200, 250, 0, 0};
    // A row stride of 0 means rows without padding, so the 8 bytes are two rows of 4.
    ASSERT_TRUE(png_image_write_to_file(&image, grey.c_str(), 0, pixels, 0, nullptr));
    EXPECT_FALSE(read_indexed_png(grey, back, &error));
    EXPECT_EQ(error, grey + ": not a palette PNG file (colour type 0)");

    const std::string good = folder + "/good.png";
    ASSERT_TRUE(write_indexed_png(good, patterned(64, 64, 16), &error)) << error;
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cut = folder + "/cut.png";
    // The temporary stream is closed at the end of the statement, so the half file is on the disk
    // before it is read.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_FALSE(read_indexed_png(cut, back, &error));
    // rfind with position 0 tests for a prefix; the reason inside the brackets is left open.
    EXPECT_EQ(error.rfind(cut + ": damaged PNG file (", 0), 0u) << error;

    const std::string text = folder + "/text.png";
    std::ofstream(text) << "not a picture\n";
    EXPECT_FALSE(read_indexed_png(text, back, &error));
    EXPECT_EQ(error.rfind(text + ": not a readable PNG file (", 0), 0u) << error;
}

TEST(FrontEndPng, ReadsPalettePicturesOfSmallerBitDepths) {
    const ScratchFolder scratch;
    // Pictures made by other tools are often packed 1 or 4 bits a pixel.
    const std::string path = scratch.path.string() + "/packed.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 9;
    image.height = 3;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    // With two entries libpng packs 1 bit a pixel, so a row of 9 takes two bytes and its last
    // pixel sits alone in the second.
    image.colormap_entries = 2;
    const uint8_t colormap[6] = {0, 0, 0, 255, 255, 255};
    std::vector<uint8_t> pixels(27);
    // Since 9 % 4 = 1 the ones move from row to row: x = 1, 5, then 0, 4, 8, then 3, 7. The middle
    // row thus sets the lone bit in the second byte.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 4 == 1) ? 1 : 0;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colormap));
    Framebuffer back;
    std::string error;
    ASSERT_TRUE(read_indexed_png(path, back, &error)) << error;
    EXPECT_EQ(back.width, 9);
    EXPECT_EQ(back.pixels, pixels);
}
