// startwatch: starts a program on an X display and reports, in microseconds, the time
// from exec to its first painted top-level window, then its peak resident memory.
//
//   startwatch [--keep] PROGRAM [ARGS...]
//
// The first window that is mapped as a child of the root window is watched with the
// DAMAGE extension; its first damage report is the first paint. Without --keep the
// program is then ended (SIGTERM) and its peak resident set (ru_maxrss) is printed.
// With --keep the program's pid and window id are printed and it is left running.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "startwatch: %s\n", what);
    std::exit(2);
}
} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    bool keep = false;
    if (argc > 1 && std::strcmp(argv[1], "--keep") == 0) {
        keep = true;
        first = 2;
    }
    if (first >= argc)
        fail("usage: startwatch [--keep] PROGRAM [ARGS...]");

    int screenNumber = 0;
    xcb_connection_t *conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn))
        fail("cannot open the display");
    const xcb_setup_t *setup = xcb_get_setup(conn);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    const xcb_query_extension_reply_t *damageExt = xcb_get_extension_data(conn, &xcb_damage_id);
    if (!damageExt || !damageExt->present)
        fail("the display has no DAMAGE extension");
    xcb_discard_reply(conn, xcb_damage_query_version(conn, 1, 1).sequence);

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);

    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("startwatch: exec");
        _exit(127);
    }

    xcb_window_t watched = XCB_NONE;
    long long micros = -1;
    while (micros < 0) {
        xcb_generic_event_t *event = xcb_wait_for_event(conn);
        if (!event)
            fail("the display connection closed");
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && watched == XCB_NONE) {
            auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (!map->override_redirect) {
                watched = map->window;
                xcb_damage_damage_t damage = xcb_generate_id(conn);
                xcb_damage_create(conn, damage, watched, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(conn);
            }
        } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY && watched != XCB_NONE) {
            micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
        }
        std::free(event);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            fail("the program ended before it painted a window");
    }

    if (keep) {
        std::printf("%lld %d %u\n", micros, static_cast<int>(pid), watched);
        return 0;
    }
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    std::printf("%lld %ld\n", micros, usage.ru_maxrss);
    xcb_disconnect(conn);
    return 0;
}
