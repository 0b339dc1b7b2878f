// make_sample_input ETA_TEXT OUTPUT: writes a KOVRA model input file from the Eta analysis.
#include <cstdio>
#include <exception>
#include <fstream>

#include "model_input_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_sample_input ETA_ANALYSIS_TEXT OUTPUT.50R\n");
        return 2;
    }
    try {
        const EtaAnalysis eta = read_eta_analysis(argv[1]);
        const std::vector<uint8_t> bytes = model_input_bytes(sample_from_eta(eta));
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_sample_input: %s: cannot write the file\n", argv[2]);
            return 1;
        }
        std::printf("wrote %s (%zu bytes, %d records)\n", argv[2], bytes.size(),
                    MODEL_RECORD_COUNT);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_input: %s\n", e.what());
        return 1;
    }
    return 0;
}
