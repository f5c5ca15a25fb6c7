// Another X client holding a key combination, as a different application
// would: grabs `keysym` with the modifier mask on the root window of
// $DISPLAY, says "grabbed" (or "refused") on stdout and keeps the grab
// until it is stopped.
//   test_app_key_grabber <keysym, hex> <X modifier mask, decimal>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <keysym hex> <modifier mask>\n", argv[0]);
        return 2;
    }
    const auto keysym = xcb_keysym_t(std::strtoul(argv[1], nullptr, 16));
    const auto modifiers = std::uint16_t(std::strtoul(argv[2], nullptr, 10));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::printf("no display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* keycodes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL) {
        std::printf("no such key\n");
        return 1;
    }
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 0, root, modifiers, keycodes[0], XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC));
    std::printf(error ? "refused\n" : "grabbed\n");
    std::fflush(stdout);
    if (error) {
        return 1;
    }
    for (;;) {
        pause();
    }
}
