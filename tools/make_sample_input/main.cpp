// make_sample_input ETA_TEXT OUTPUT: writes a KOVRA model input file from the Eta analysis.
#include <cstdio>
#include <exception>

#include "model_grid/eta_analysis.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_input ETA_ANALYSIS_TEXT OUTPUT.50R\n");
        return 2;
    }
    try {
        write_input_file(argv[2], input_from_eta(read_eta_analysis(argv[1])));
        std::printf("wrote %s (161 records of 100 bytes)\n", argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_input: %s\n", e.what());
        return 1;
    }
    return 0;
}
