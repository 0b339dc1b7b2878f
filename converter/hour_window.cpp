/*
 * Maps the command-line argument to a window and tests report hours against it as text.
 */
#include "converter/hour_window.h"

HourWindow hour_window_from_argument(std::string_view optionalraobtime) {
    if (optionalraobtime == "00" || optionalraobtime == "0") {
        return HourWindow::around_00;
    }
    if (optionalraobtime == "12") {
        return HourWindow::around_12;
    }
    return HourWindow::every_hour;
}

bool hour_passes(HourWindow window, std::string_view hour_text) {
    switch (window) {
        case HourWindow::around_00:
            // The window crosses midnight, so the hours are listed rather than compared as a
            // range. An empty or cut-off hour text matches neither list.
            return hour_text == "23" || hour_text == "00" || hour_text == "01" || hour_text == "02";
        case HourWindow::around_12:
            return hour_text == "11" || hour_text == "12" || hour_text == "13" || hour_text == "14";
        case HourWindow::every_hour:
            break;
    }
    return true;
}
