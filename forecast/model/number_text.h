// Short decimal texts of setting values for the model's messages.
#pragma once

#include <string>

// The shortest text that reads back as the same single-precision value ("1200", "2.5").
std::string number_text(float value);
