// The window front end: where the picture goes in a window of any size, and, under Xvfb, a real
// window: its 4:3 shape, the picture in it, letterboxing after a resize, keys sent with
// xdotool reaching poll_key, and closing the window ending the program cleanly. The Xvfb part
// is skipped when Xvfb, xdotool or ImageMagick's import are not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "forecast/front_ends/front_end_window.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

// front_end_window_close.cpp (kept apart: the X11 headers' macros clash with GoogleTest).
bool ask_window_to_close(const char* display, unsigned long window);

TEST(FrontEndWindow, PictureKeepsFourThirdsAndWholeMultiples) {
    struct Case {
        int width, height;
        PictureRect expected;
    };
    const std::vector<Case> cases = {
        {640, 480, {0, 0, 640, 480}},     {1280, 960, {0, 0, 1280, 960}},
        {1300, 980, {10, 10, 1280, 960}},  // close to 2 x: whole multiple, centred
        {1000, 700, {33, 0, 933, 700}},    // far from a multiple: the largest 4:3 picture
        {1000, 500, {180, 10, 640, 480}},  // 666 x 500 is near 640 x 480: whole pixels
        {1100, 450, {250, 0, 600, 450}},   // wide window: black bars left and right
        {640, 900, {0, 210, 640, 480}},    // tall window: bars above and below
        {320, 240, {0, 0, 320, 240}},      // smaller than the screen
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture_rect(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(FrontEndWindow, OpensAtTheLargestPictureTheDesktopHolds) {
    struct Case {
        int room_width, room_height;  // the usable desktop less the window's frame
        WindowSize expected;
    };
    const std::vector<Case> cases = {
        {1920, 1050 - 30, {1280, 960}},  // a whole multiple nearly fills the height
        {1422, 1066, {1280, 960}},
        {1366, 768 - 60, {944, 708}},  // no whole multiple fits well: 4:3 at any scale
        {1024, 768, {1024, 768}},
        {2560, 1440 - 30, {1880, 1410}},
        {3840, 2160 - 30, {2560, 1920}},  // four times: whole pixels again
        {640, 480, {640, 480}},
        {300, 200, {320, 240}},  // a tiny desktop: the smallest window
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_window_size(c.room_width, c.room_height), c.expected)
            << c.room_width << " x " << c.room_height;
}

TEST(FrontEndWindow, AClickFindsTheScreenPixelUnderIt) {
    struct Case {
        PictureRect picture;
        int x, y;
        std::optional<ScreenPoint> expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 640, 480}, 223, 425, ScreenPoint{223, 425}},
        {{0, 0, 1024, 768}, 357, 680, ScreenPoint{223, 425}},  // 1.6 times
        {{0, 0, 1024, 768}, 1023, 767, ScreenPoint{639, 479}},
        {{0, 0, 1280, 960}, 447, 851, ScreenPoint{223, 425}},  // a whole pixel is 2 x 2
        {{250, 0, 600, 450}, 250, 0, ScreenPoint{0, 0}},       // between black bars
        {{250, 0, 600, 450}, 849, 449, ScreenPoint{639, 479}},
        {{250, 0, 600, 450}, 249, 100, std::nullopt},  // on a bar
        {{250, 0, 600, 450}, 850, 100, std::nullopt},
        {{0, 210, 640, 480}, 100, 209, std::nullopt},
        {{0, 210, 640, 480}, 100, 690, std::nullopt},
        {{0, 0, 0, 0}, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_point(c.picture, 640, 480, c.x, c.y), c.expected)
            << c.picture.x << "," << c.picture.y << " " << c.picture.width << " x "
            << c.picture.height << " at " << c.x << "," << c.y;
    // The 640 x 200 screen shown at 4:3: window rows are 2.4 screen rows.
    EXPECT_EQ(screen_point({0, 0, 640, 480}, 640, 200, 10, 479), (ScreenPoint{10, 199}));
}

TEST(FrontEndWindow, AClickPressesTheKeyOfTheBoxItFallsIn) {
    Keyboard keys;
    EXPECT_EQ(clicked_key(keys, 60, 420), "") << "no boxes offered";
    keys.click_boxes = {{50, 410, 90, 440, "1"}, {203, 410, 243, 440, "2"}};
    struct Case {
        int x, y;
        std::string key;
    };
    const std::vector<Case> cases = {
        {50, 410, "1"},  {90, 440, "1"}, {70, 425, "1"},  // corners and middle
        {49, 425, ""},   {91, 425, ""},  {70, 409, ""},  {70, 441, ""},
        {223, 425, "2"}, {150, 425, ""}, {300, 200, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(clicked_key(keys, c.x, c.y), c.key) << c.x << "," << c.y;
}

namespace {

using namespace std::chrono_literals;

bool installed(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t start(const std::vector<std::string>& arguments, const std::string& display,
            const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env_text = {"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0 &&
            std::string(*e).rfind("WAYLAND_DISPLAY=", 0) != 0)
            env_text.push_back(*e);
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (output + ".err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Runs a shell command with DISPLAY set; its standard output, trimmed.
std::string run(const std::string& display, const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return "";
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int result = pclose(pipe);
    if (status)
        *status = result;
    while (!output.empty() && (output.back() == '\n' || output.back() == ' ')) output.pop_back();
    return output;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// The colour of one pixel of a window picture, as "#RRGGBB".
std::string pixel(const std::string& picture, int x, int y) {
    const std::string text = run("", "convert " + picture + " -crop 1x1+" + std::to_string(x) +
                                         "+" + std::to_string(y) + " -depth 8 txt:-");
    const size_t hash = text.find(" #");  // "0,0: (255,255,255)  #FFFFFF  white"
    return hash == std::string::npos ? text : text.substr(hash + 1, 7);
}

struct XvfbServer {
    pid_t pid = -1;
    std::string display;
    ~XvfbServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

}  // namespace

TEST(FrontEndWindow, WindowUnderXvfbTakesKeysAndCloses) {
    if (!installed("Xvfb") || !installed("xdotool") || !installed("import") ||
        !installed("convert"))
        GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.path;

    XvfbServer server;
    for (int number = 90 + getpid() % 60, tries = 0; tries < 60 && server.pid < 0;
         ++tries, ++number) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            continue;
        server.display = ":" + std::to_string(number);
        server.pid =
            start({"Xvfb", server.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  server.display, (folder / "xvfb.log").string());
        int status = 1;
        if (!wait_until(
                [&] {
                    run(server.display, "xdotool getdisplaygeometry", &status);
                    return status == 0;
                },
                5s)) {
            kill(server.pid, SIGTERM);
            waitpid(server.pid, nullptr, 0);
            server.pid = -1;
        }
    }
    ASSERT_GT(server.pid, 0) << "Xvfb did not start";

    const std::string output = (folder / "probe.txt").string();
    const pid_t probe = start({FRONT_END_WINDOW_PROBE, "2"}, server.display, output);
    ASSERT_GT(probe, 0);
    ASSERT_TRUE(wait_until([&] {
        return read_file(output).find("window open") != std::string::npos;
    })) << read_file(output + ".err");
    const std::string window =
        run(server.display, "timeout 10 xdotool search --sync --name '^KOVRA$'");
    ASSERT_FALSE(window.empty());
    const std::string id = window.substr(0, window.find('\n'));

    // The 640 x 200 screen is shown at 4:3, twice the 640 x 480 size on a 1280 x 1024 desktop
    // (no window manager, so no frame).
    std::string geometry;
    EXPECT_TRUE(wait_until([&] {
        geometry = run(server.display, "xdotool getwindowgeometry " + id);
        return geometry.find("Geometry: 1280x960") != std::string::npos;
    })) << geometry;
    const std::string shot = (folder / "window.png").string();
    ASSERT_TRUE(wait_until([&] {
        run(server.display, "import -window " + id + " " + shot);
        return pixel(shot, 200, 200) == "#FFFFFF";
    })) << "the white block is not shown at the top left";
    EXPECT_EQ(pixel(shot, 639, 479), "#FFFFFF") << "screen row 99 stretched to window row 479";
    EXPECT_EQ(pixel(shot, 639, 481), "#000000");
    EXPECT_EQ(pixel(shot, 641, 200), "#000000");

    // Keys typed in the window reach poll_key.
    run(server.display, "xdotool mousemove --window " + id + " 300 200");
    run(server.display, "xdotool windowfocus " + id);
    run(server.display, "xdotool key --window 0 a Return Up P");
    EXPECT_TRUE(wait_until([&] {
        return read_file(output).find("key 61\nkey 0d\nkey 00 48\nkey 50\n") != std::string::npos;
    })) << read_file(output);

    // A wide window keeps the picture at 4:3 between black bars: 600 x 450 from x = 250, so
    // the block's 320 pixels are 300 wide.
    run(server.display, "xdotool windowmove " + id + " 0 0");
    run(server.display, "xdotool windowsize " + id + " 1100 450");
    EXPECT_TRUE(wait_until([&] {
        run(server.display, "import -window " + id + " " + shot);
        return pixel(shot, 250 + 299, 100) == "#FFFFFF" &&
               pixel(shot, 250 + 301, 100) == "#000000" && pixel(shot, 249, 100) == "#000000" &&
               pixel(shot, 250, 100) == "#FFFFFF";
    })) << run(server.display, "xdotool getwindowgeometry " + id);

    // Closing the window ends the program cleanly.
    ASSERT_TRUE(ask_window_to_close(server.display.c_str(), std::stoul(id)));
    int status = -1;
    EXPECT_TRUE(wait_until([&] { return waitpid(probe, &status, WNOHANG) == probe; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(read_file(output).find("closed 0"), std::string::npos) << read_file(output);
    if (!WIFEXITED(status)) {
        kill(probe, SIGKILL);
        waitpid(probe, nullptr, 0);
    }
}
