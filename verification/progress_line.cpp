/*
 * Rewrites one terminal line by returning to its start and padding with blanks, on_screen carrying
 * the width to be covered from one call to the next.
 */
#include "verification/progress_line.h"

void show_progress(ProgressLine& progress, std::ostream& out, const std::string& text) {
    if (!progress.shown)
        return;
    const size_t cover = progress.on_screen > text.size() ? progress.on_screen - text.size() : 0;
    out << "\r" << text << std::string(cover, ' ') << std::flush;
    // The padding counts too: 12 characters after 20 are followed by 8 blanks, and on_screen stays
    // 20.
    progress.on_screen = text.size() + cover;
}

void clear_progress(ProgressLine& progress, std::ostream& out) {
    if (progress.on_screen == 0)
        return;
    out << "\r" << std::string(progress.on_screen, ' ') << "\r" << std::flush;
    progress.on_screen = 0;
}

void write_line_after_progress(ProgressLine& progress, std::ostream& out, const std::string& line) {
    clear_progress(progress, out);
    out << line << "\n";
}
