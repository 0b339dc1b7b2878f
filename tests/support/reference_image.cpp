/*
 * Checks a drawn screen or a text grid against a stored file and reports each outcome but a match
 * as a non-fatal test failure, so the calling test runs on. The functions that take a name turn it
 * into a path stem and hand over to those that take a file, which add the extension and "-ACTUAL"
 * to that stem. Pictures are compared pixel by pixel after their sizes, texts as whole strings and
 * then row by row to find the place to report. A match also deletes the "-ACTUAL" file of an
 * earlier mismatch.
 */
#include "tests/support/reference_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forecast/front_ends/png_image.h"
#include "forecast/front_ends/snapshot.h"
#include "tests/support/png_reader/png_reader.h"

namespace {

// Only the variable's presence counts: an empty value or "0" switches rewriting on as well.
bool updating_references() {
    return std::getenv("KOVRA_UPDATE_REFERENCES") != nullptr;
}

// An error is dropped here because the write that follows fails by itself when the folder is not
// there.
void make_folder_for(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}

// False means the file could not be opened; an empty file gives true and an empty text. Binary
// mode, here and in write_whole_file, keeps line ends as they are, so the comparison is byte for
// byte.
bool read_whole_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

bool write_whole_file(const std::string& path, const std::string& text) {
    make_folder_for(path);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// A failed write becomes a test failure here, so callers have no result to check.
void write_picture(const std::string& path, const Framebuffer& screen) {
    make_folder_for(path);
    std::string error;
    if (!write_indexed_png(path, screen, &error, picture_palette(screen)))
        ADD_FAILURE() << "cannot write " << path << ": " << error;
}

}  // namespace

std::string reference_path(const std::string& name, const std::string& extension) {
    return std::string(SOURCE_ROOT) + "/tests/reference/" + name + extension;
}

void expect_matches_reference(const Framebuffer& screen, const std::string& name) {
    expect_matches_picture_file(screen, reference_path(name, ""), "tests/reference/" + name);
}

void expect_matches_picture_file(const Framebuffer& screen, const std::string& stem,
                                 const std::string& shown) {
    const std::string path = stem + ".png";
    const std::string actual_path = stem + "-ACTUAL.png";
    // Existence is tested apart from reading, so a reference that is there but cannot be read
    // fails below without being overwritten.
    if (!std::filesystem::exists(path)) {
        write_picture(path, screen);
        ADD_FAILURE() << "no reference picture " << shown
                      << ".png: it has been written from this run; look at it and commit it if "
                         "it is right";
        return;
    }
    Framebuffer expected;
    std::string error;
    if (!read_indexed_png(path, expected, &error)) {
        ADD_FAILURE() << "cannot read the reference picture: " << error;
        return;
    }
    std::string difference;
    // Sizes must agree before the loop, which uses one index for both pixel arrays.
    if (expected.width != screen.width || expected.height != screen.height) {
        difference = "the screen is " + std::to_string(screen.width) + " x " +
                     std::to_string(screen.height) + ", the reference " +
                     std::to_string(expected.width) + " x " + std::to_string(expected.height);
    } else {
        long differing = 0;
        for (size_t i = 0; i < screen.pixels.size(); ++i) {
            if (screen.pixels[i] == expected.pixels[i])
                continue;
            // The count goes on to the end, but only the first difference is described. On a
            // screen 640 wide, index 1300 is x = 1300 % 640 = 20, y = 1300 / 640 = 2.
            if (differing++ == 0) {
                const int x = static_cast<int>(i % screen.width);
                const int y = static_cast<int>(i / screen.width);
                difference = "first at (" + std::to_string(x) + ", " + std::to_string(y) +
                             "): colour " + std::to_string(screen.pixels[i]) + ", reference " +
                             std::to_string(expected.pixels[i]);
            }
        }
        if (differing == 0) {
            std::filesystem::remove(actual_path);
            return;
        }
        difference = std::to_string(differing) + " pixels differ, " + difference;
    }
    // Reached only on a mismatch, so updating leaves matching references untouched.
    if (updating_references()) {
        write_picture(path, screen);
        ADD_FAILURE() << shown << ".png rewritten (" << difference
                      << "); look at it and commit it if it is right";
        return;
    }
    write_picture(actual_path, screen);
    ADD_FAILURE() << "screen differs from " << shown << ".png: " << difference
                  << "; this run's picture is " << shown << "-ACTUAL.png";
}

void expect_text_matches_reference(const TextScreen& text, const std::string& name) {
    expect_text_matches_file(text, reference_path(name, ""), "tests/reference/" + name);
}

void expect_text_matches_file(const TextScreen& text, const std::string& stem,
                              const std::string& shown) {
    const std::string path = stem + ".txt";
    const std::string actual_path = stem + "-ACTUAL.txt";
    const std::string actual = text_screen_to_text(text);
    std::string expected;
    if (!read_whole_file(path, expected)) {
        if (!write_whole_file(path, actual))
            ADD_FAILURE() << "cannot write " << path;
        ADD_FAILURE() << "no reference text " << shown
                      << ".txt: it has been written from this run; look at it and commit it if "
                         "it is right";
        return;
    }
    if (expected == actual) {
        std::filesystem::remove(actual_path);
        return;
    }
    std::istringstream want(expected), got(actual);
    std::string want_line, got_line;
    int row = 1;
    while (true) {
        const bool more_want = static_cast<bool>(std::getline(want, want_line));
        const bool more_got = static_cast<bool>(std::getline(got, got_line));
        if (!more_want && !more_got)
            break;
        // A failed getline can leave the previous row in the string; clearing it makes a missing
        // row show as "".
        if (!more_want)
            want_line.clear();
        if (!more_got)
            got_line.clear();
        // The flags catch an extra row that is itself empty: with reference "A" and actual "A"
        // plus a blank row, both strings are "" at row 2, yet only one text still has a row.
        if (want_line != got_line || more_want != more_got)
            break;
        ++row;
    }
    const std::string difference = "row " + std::to_string(row) + " is \"" + got_line +
                                   "\", the reference \"" + want_line + "\"";
    if (updating_references()) {
        write_whole_file(path, actual);
        ADD_FAILURE() << shown << ".txt rewritten (" << difference << ")";
        return;
    }
    write_whole_file(actual_path, actual);
    ADD_FAILURE() << "text screen differs from " << shown << ".txt: " << difference
                  << "; this run's text is " << shown << "-ACTUAL.txt";
}
