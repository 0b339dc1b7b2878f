// Reference pictures for tests of what is drawn.
//
// A reference lives at tests/reference/<name>.png (name may hold folders, for example
// "graphics/contours-mode12"), an indexed-colour PNG whose palette indices are the colour numbers.
// A missing reference is written from the screen under test and the test fails, asking a person
// to look at the picture and commit it. A mismatch writes <name>-ACTUAL.png beside the
// reference and fails with the number of differing pixels and the first of them. With the
// environment variable KOVRA_UPDATE_REFERENCES set, a mismatching reference is rewritten
// instead (the test still fails, so the new picture is looked at before it is committed).
#pragma once

#include <string>

#include "forecast/services/virtual_pc.h"

// The path of a reference file under the project root: tests/reference/<name><extension>.
std::string reference_path(const std::string& name, const std::string& extension);

void expect_matches_reference(const Framebuffer& screen, const std::string& name);

// The same for the text grid, kept as tests/reference/<name>.txt in the snapshot text form
// (one line per row, trailing blanks dropped); a mismatch writes <name>-ACTUAL.txt and names
// the first differing row.
void expect_text_matches_reference(const TextScreen& text, const std::string& name);

// The same checks against any file: stem is the path without ".png" / ".txt", shown the name
// used in messages.
void expect_matches_picture_file(const Framebuffer& screen, const std::string& stem,
                                 const std::string& shown);
void expect_text_matches_file(const TextScreen& text, const std::string& stem,
                              const std::string& shown);
