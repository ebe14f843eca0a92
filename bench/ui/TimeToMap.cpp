// Starts a program and prints the milliseconds from its start to the mapping of its first
// top-level window on the X server (the window that carries the program's process id), then
// ends it and prints the processor time it had used by then, which a busy machine disturbs less.
// Usage: tenvara_bench_time_to_map PROGRAM [ARGUMENT...]
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr int kTimeoutMs = 30000;

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The process id a window names as its owner, or -1.
long windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) return -1;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

bool isMapped(xcb_connection_t* connection, xcb_window_t window) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &free);
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Ends the program; returns the processor time, user and system, it used in milliseconds.
double endChild(pid_t child) {
    kill(child, SIGTERM);
    rusage usage{};
    wait4(child, nullptr, 0, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    // Every window made on the root is reported, so each one can be watched for its mapping.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    // The round trip makes sure the server watches before the program starts.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }

    pollfd connectionFd{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection)) break;
            const int left = kTimeoutMs - static_cast<int>(nowMs() - start);
            if (left <= 0 || poll(&connectionFd, 1, left) <= 0) break;
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "%s ended before showing a window\n", argv[1]);
                return 1;
            }
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t mapped = XCB_WINDOW_NONE;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // A window manager moves a new window into its frame: the mapping is then reported
            // to the window itself, not to the root.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &mask);
            // It may have been mapped before the watch was set.
            if (isMapped(connection, created->window)) mapped = created->window;
        } else if (type == XCB_MAP_NOTIFY) {
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        free(event);
        if (mapped != XCB_WINDOW_NONE && windowPid(connection, mapped, pidAtom) == child) {
            const double elapsed = nowMs() - start;
            std::printf("%.3f %.3f\n", elapsed, endChild(child));
            xcb_disconnect(connection);
            return 0;
        }
    }
    std::fprintf(stderr, "%s showed no window in time\n", argv[1]);
    endChild(child);
    return 1;
}
