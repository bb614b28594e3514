// The connection to a Wayland compositor: the globals the back-end uses and the outputs
// with their places in the layout (from xdg-output; wl_output's own geometry says 0, 0
// for every output on some compositors). Outputs come and go while the connection lives.
#pragma once

#include <cstdint>

#include "display/host/window_system.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zxdg_decoration_manager_v1;
struct zwp_idle_inhibit_manager_v1;
struct zwlr_layer_shell_v1;

namespace zv {

constexpr int32_t MAX_WAYLAND_OUTPUTS = 16;

struct WaylandOutput {
  wl_output* output;
  zxdg_output_v1* xdg_output;
  uint32_t global;    // the registry's name for it
  ScreenRect area;    // in the layout, logical pixels
  int32_t mode_width, mode_height;  // the current mode, device pixels
  int32_t scale;
  char name[32];      // "HEADLESS-1", empty until the compositor names it
};

struct WaylandConnection {
  wl_display* display;
  wl_registry* registry;
  wl_compositor* compositor;
  wl_subcompositor* subcompositor;
  wl_shm* shm;
  wl_seat* seat;
  xdg_wm_base* wm_base;
  zxdg_output_manager_v1* output_manager;
  zxdg_decoration_manager_v1* decorations;  // optional
  zwp_idle_inhibit_manager_v1* idle_inhibit;  // optional
  zwlr_layer_shell_v1* layer_shell;  // optional
  uint32_t seat_global;
  uint32_t seat_caps;  // the seat's last announced capabilities
  bool shm_xrgb8888;
  WaylandOutput outputs[MAX_WAYLAND_OUTPUTS];
  int32_t output_count;
  int32_t outputs_changed;  // counts additions and removals, so a user can see a change
  // Called for a seat's capabilities (keyboard, pointer) as they are announced.
  void (*seat_capabilities)(void* context, uint32_t capabilities);
  void* seat_context;
};

// Connects (name null: $WAYLAND_DISPLAY) and waits until the globals and the outputs'
// places are known. False, with nothing left open, without a compositor or without the
// globals every window needs (compositor, shm with XRGB8888, xdg_wm_base).
bool wayland_connect(WaylandConnection* connection, const char* name);
void wayland_disconnect(WaylandConnection* connection);

// The outputs' areas, in the order the compositor announced them.
int32_t wayland_output_areas(const WaylandConnection& connection, ScreenRect* areas, int32_t max);
// The output whose area holds the point, else the first; null without outputs.
const WaylandOutput* wayland_output_at(const WaylandConnection& connection, int32_t x, int32_t y);
const WaylandOutput* wayland_output_of(const WaylandConnection& connection, const wl_output* output);

}  // namespace zv
