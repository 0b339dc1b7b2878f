// The printer channel: bytes carried unchanged to the spool file, a device or a command, and
// refusals reported; the end of a run closes everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forecast/services/virtual_pc.h"
#include "tests/support/expect_error.h"
#include "tests/support/scratch_folder.h"

namespace {

VirtualPc pc_in(const ScratchFolder& folder) {
    VirtualPc pc;
    init_virtual_pc(pc);
    pc.files.directory = folder.path.string();
    return pc;
}

const std::string CONTROL_BYTES("\x00\x0a\x0c\x0d\x1a\x1b\x0d\x0a\xff", 9);

// Where the front end's settings send the printer.
void send_printer_to(VirtualPc& pc, Printer::Target target, const std::string& destination) {
    pc.printer.target = target;
    pc.printer.destination = destination;
}

void send(VirtualPc& pc, const std::string& bytes) {
    open_printer(pc, 255);
    for (char b : bytes) printer_put_byte(pc, static_cast<uint8_t>(b));
}

}  // namespace

TEST(ServicesPrinter, SpoolFileGetsEveryByteUnchangedAndIsAppendedTo) {
    ScratchFolder folder("spool");
    folder.write("kovra.prn", "before|");
    VirtualPc pc = pc_in(folder);
    send(pc, CONTROL_BYTES);
    open_printer(pc, 255);  // opening again keeps the channel
    printer_put_byte(pc, 27);
    printer_flush(pc);
    EXPECT_EQ(folder.read("kovra.prn"), "before|" + CONTROL_BYTES + "\x1b");
    EXPECT_EQ(pc.printer.bytes_sent, 10);
    close_everything(pc);
    EXPECT_EQ(pc.printer.handle, nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "KOVRA.PRN"));
}

TEST(ServicesPrinter, DeviceMustExistAndIsNeverCreated) {
    ScratchFolder folder("device");
    VirtualPc pc = pc_in(folder);
    send_printer_to(pc, Printer::Target::device, folder.file("lp0"));
    expect_error<ServiceError>(
        [&] { open_printer(pc, 255); },
        "open_printer: printer device " + folder.file("lp0") + ": No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "lp0"));
    folder.write("lp0", "");
    send(pc, CONTROL_BYTES);
    close_everything(pc);
    EXPECT_EQ(folder.read("lp0"), CONTROL_BYTES);
}

TEST(ServicesPrinter, CommandGetsTheBytesOnItsInput) {
    ScratchFolder folder("command");
    VirtualPc pc = pc_in(folder);
    send_printer_to(pc, Printer::Target::command, "cat > '" + folder.file("out.bin") + "'");
    send(pc, CONTROL_BYTES);
    close_everything(pc);
    EXPECT_EQ(folder.read("out.bin"), CONTROL_BYTES);
}

TEST(ServicesPrinter, RefusingCommandsAreReportedNotLost) {
    ScratchFolder folder("refusing");
    {
        VirtualPc pc = pc_in(folder);
        send_printer_to(pc, Printer::Target::command, "cat > /dev/null; exit 3");
        send(pc, "abc");
        expect_error<ServiceError>(
            [&] { close_everything(pc); },
            "close_printer: printer command \"cat > /dev/null; exit 3\": the command "
            "exited with status 3");
    }
    {
        // A command that reads nothing: the bytes meet a closed pipe (EPIPE), not a silent end.
        VirtualPc pc = pc_in(folder);
        send_printer_to(pc, Printer::Target::command, "exit 0");
        std::string refusal;
        try {
            send(pc, std::string(1 << 20, 'x'));
            printer_flush(pc);
            close_everything(pc);
        } catch (const ServiceError& error) {
            refusal = error.what();
        }
        EXPECT_NE(refusal.find("printer command \"exit 0\": Broken pipe"), std::string::npos)
            << refusal;
    }
}

TEST(ServicesPrinter, EndProgramClosesFilesAndPrinterThenTellsTheFrontEnd) {
    ScratchFolder folder("end");
    VirtualPc pc = pc_in(folder);
    folder.write("BARODATA.D", "1,2\r\n");
    open_text_input(pc.files, "BARODATA.D");
    open_record_file(pc.files, "BARODATA.D", 2);
    send(pc, "\x0c");
    std::vector<std::string> seen;
    pc.front.wait_begins = [&](VirtualPc& p, WaitKind kind) {
        seen.push_back(kind == WaitKind::end ? "end" : "other");
        // By now every file is closed and the spool file is complete on disk.
        EXPECT_TRUE(p.files.open.empty());
        EXPECT_EQ(folder.read("KOVRA.PRN"), "\x0c");
    };
    try {
        end_program(pc);
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"end"}));
}
