#include "forecast/driver/catalogue.h"

void choose_input_file(KovraRun& run) {
    VirtualPc& pc = run.pc;
    DriverState& d = run.driver;

    set_colour(pc, 7);
    move_cursor(pc, 12, 1);
    put_text(pc, CATALOGUE_HEADER, true);
    set_text_window(pc, CATALOGUE_TOP_ROW, CATALOGUE_BOTTOM_ROW);
    set_colour(pc, 15);
    list_files(pc, "*.50R");
    set_colour(pc, 7);
    put_text(pc, CATALOGUE_FOOTER, true);
    reset_text_window(pc);

    d.month_names = make_month_names();

    move_cursor(pc, 10, 35);
    set_colour(pc, 15);
    put_text(pc, d.last_input_file, true);
    set_colour(pc, 7);

    if (d.auto_start != 1) {
        move_cursor(pc, 10, 1);
        put_text(pc, " INPUT FILE OF INITIALIZED DATA ", false);
        set_colour(pc, 15);
        d.input_file_name = input_text(pc);
    }
    if (d.input_file_name.empty()) {
        d.input_file_name = d.last_input_file;
    }

    const InputDate date = cut_input_file_name(d.input_file_name);
    d.input_month = date.month;
    d.input_day_text = date.day_text;
    d.input_time_text = date.time_text;

    set_colour(pc, 7);
}
