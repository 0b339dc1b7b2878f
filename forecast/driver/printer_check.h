// The printer's bytes never go into a file KOVRA reads: a spool file or device that is one of
// the working folder's own files would be appended to and spoil the next run.
#pragma once

#include "forecast/services/virtual_pc.h"

// Throws a ServiceError naming the printer when a spool file or device destination is, by name
// (in any letter case) or through a link, a file KOVRA reads in its working folder. A printer
// command is not looked at.
void refuse_working_file_as_printer(const Printer& printer, const FileTable& files);
