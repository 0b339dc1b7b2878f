// The printer channel's closing, for close_everything.
#pragma once

#include <string>

#include "forecast/services/virtual_pc.h"

// Closes the channel; the first refusal (unflushed bytes, a failed close, a command that exits
// with a non-zero status) comes back as a one-line message, "" when all went well.
std::string close_printer(Printer& printer);
