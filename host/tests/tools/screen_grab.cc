// Writes a PNG of one X window as the X server shows it, so the real desktop window can be looked
// at under Xvfb without the web driver (whose screenshot call can hang on a busy machine):
//   pondwise-screen-grab OUT.png [WINDOW_ID]   (the whole screen without a window id)
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.png [WINDOW_ID]\n", argv[0]);
        return 2;
    }
    if (!gdk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "screen-grab: cannot open the display\n");
        return 1;
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkWindow* window = argc == 3 ? gdk_x11_window_foreign_new_for_display(display, std::strtoul(argv[2], nullptr, 0))
                                  : gdk_get_default_root_window();
    if (!window) {
        std::fprintf(stderr, "screen-grab: no window %s\n", argv[2]);
        return 1;
    }
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    if (!pixels) {
        std::fprintf(stderr, "screen-grab: the window shows nothing to read\n");
        return 1;
    }
    GError* err = nullptr;
    if (!gdk_pixbuf_save(pixels, argv[1], "png", &err, nullptr)) {
        std::fprintf(stderr, "screen-grab: %s\n", err->message);
        g_error_free(err);
        return 1;
    }
    g_object_unref(pixels);
    return 0;
}
