// One window on a Wayland compositor: an xdg toplevel with its title, full screen on an
// output or a window with the compositor's decorations, two shm buffers shown in turn
// with only the changed rectangles damaged, frame callbacks to pace the drawing, an idle
// inhibitor, and black covers on the other outputs while it fills one.
#pragma once

#include <cstdint>

#include "display/wayland/shm_buffer.h"
#include "display/wayland/wayland_connection.h"

struct wl_surface;
struct wl_callback;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;
struct zwp_idle_inhibitor_v1;
struct zwlr_layer_surface_v1;

namespace zv {

struct WaylandCover {
  wl_surface* surface;
  zwlr_layer_surface_v1* layer;  // an overlay above panels where the compositor has layers,
  xdg_surface* shell_surface;      // else a full-screen toplevel on the output
  xdg_toplevel* toplevel;
  ShmBuffer buffer;
  int32_t width, height;         // as configured
  uint32_t output_global;
};

struct WaylandWindow {
  WaylandConnection* connection;
  wl_surface* surface;
  xdg_surface* shell_surface;
  xdg_toplevel* toplevel;
  zxdg_toplevel_decoration_v1* decoration;
  zwp_idle_inhibitor_v1* inhibitor;
  wl_callback* frame_callback;   // set while the compositor has not asked for the next frame
  int32_t width, height;         // the size asked for as a window
  int32_t pending_width, pending_height;  // the last toplevel configure (0: the client's choice)
  int32_t surface_width, surface_height;  // what the next buffer is made for
  bool configured;               // the first configure has been acknowledged
  bool fullscreen, activated;
  bool close_requested;          // the compositor's close (the window's close button)
  wl_output* output;             // the output the surface last entered, null before
  int32_t resized;               // counts size changes, so the user can redraw everything
  ShmBuffer buffers[2];
  int32_t last_shown;            // the buffer shown last: taken again once released
  WaylandCover covers[MAX_WAYLAND_OUTPUTS];
  int32_t cover_count;
};

// Opens the window (full screen on `output`, or where the compositor chooses when it is
// null) and waits for the compositor's first word on it. False, with nothing left open,
// on failure.
bool wayland_window_open(WaylandWindow* window, WaylandConnection* connection, const char* title, int32_t width,
                         int32_t height, bool fullscreen, const WaylandOutput* output);
void wayland_window_close(WaylandWindow* window);
void wayland_window_set_title(WaylandWindow* window, const char* title);  // code page 1252
// While inhibited, the compositor's idle time does not run out over the window (no
// screen saver or locker starts), as long as the window is shown.
void wayland_window_inhibit_idle(WaylandWindow* window, bool inhibit);
// Full screen (on `output`, or where the compositor chooses), or back to a window.
void wayland_window_set_fullscreen(WaylandWindow* window, bool fullscreen, const WaylandOutput* output);

// A free buffer of the surface's size, with its stale rectangles: the one shown last
// when the compositor has released it already (it misses only what changed since),
// else the other; null while both are held or the surface has no size yet.
ShmBuffer* wayland_window_buffer(WaylandWindow* window);
// Shows the buffer with `rects` changed (they become stale in the other buffer) and asks
// for a frame callback. The buffer's own stale rectangles count as drawn.
void wayland_window_show(WaylandWindow* window, ShmBuffer* buffer, const PictureRect* rects, int32_t count);
// Whether the compositor wants a new frame (no callback outstanding).
inline bool wayland_window_wants_frame(const WaylandWindow& window) { return window.frame_callback == nullptr; }

// Black covers on every output but `shown` (null: on every output); again after outputs
// came or went. wayland_window_uncover removes them.
void wayland_window_cover_outputs(WaylandWindow* window, const WaylandOutput* shown);
void wayland_window_uncover(WaylandWindow* window);

// Handles what arrived, waiting up to timeout_ms (0: none, -1: until something comes).
// False when the connection is lost.
bool wayland_pump(WaylandConnection* connection, int32_t timeout_ms);

}  // namespace zv
