// Snapshots of the virtual PC's screen: the picture as an indexed-colour PNG and the text grid
// as plain text, written by the headless front end at every wait and at the end of a run.
#pragma once

#include <string>
#include <string_view>

#include "forecast/front_ends/png_image.h"
#include "forecast/services/virtual_pc.h"

// The text grid as plain text: one line per row, each ending with a line feed, trailing blanks
// dropped; control characters become blanks and characters beyond ASCII "?".
std::string text_screen_to_text(const TextScreen& text);

// The file names of snapshot number (from 1) of a kind ("key", "answer", "end"):
// "<directory>/NNN-<kind>.png" and ".txt".
std::string snapshot_path(const std::string& directory, int number, std::string_view kind,
                          std::string_view extension);

// A snapshot is written in two halves, so that the files can be written on another thread while
// the screen goes on changing: prepare_snapshot copies what the two files will hold (the
// picture's pixels, the text) and checks the picture, creating nothing; write_snapshot_files
// makes the picture's file and then the text's. On failure each returns false with a one-line
// error naming the file; a file that fails leaves nothing of itself.
struct SnapshotFiles {
    PngPicture picture;
    std::string text_path;  // empty: no text file
    std::string text;
};
bool prepare_snapshot(const VirtualPc& pc, const std::string& directory, int number,
                      std::string_view kind, SnapshotFiles& files, std::string* error);
bool write_snapshot_files(SnapshotFiles& files, std::string* error);
