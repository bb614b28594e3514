// The Wayland side of the window host: the driver's one state, the window system table
// and the pump that turns the compositor's events into the host's typed events. The
// driver's window thread makes every call here but the table's, which the program's
// thread makes with the lock held.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "display/host/x11_keymap.h"
#include "display/wayland/wayland_connection.h"
#include "display/wayland/wayland_input.h"
#include "display/wayland/wayland_picture.h"
#include "display/wayland/wayland_window.h"

struct wl_surface;

namespace zv {

struct WindowSystem;

struct WaylandHost {
  WaylandConnection connection;  // from open_display to close_display
  WaylandInput input;
  WaylandWindow window;          // from the open hook to the close hook
  WaylandPicture picture;
  X11KeyboardState keyboard;
  wl_surface* pointer_surface;   // the surface under the pointer, if one of ours
  bool leave_requested;          // the host waits for the pointer to leave
  bool captured;
  bool inhibit_idle;             // the host switched the screen saver off
  bool lost;                     // the compositor is gone
  bool activated;                // as last told to the host
  int32_t covered_outputs;       // connection.outputs_changed when the covers were made; -1 none
  wl_output* covered_for;        // the output the covers leave free
  // A title from the program's thread, which sets it without the lock; the pump shows it.
  std::mutex title_mutex;
  char title[128];
  std::atomic<bool> title_changed;
};

WaylandHost& wayland_host();
// Clears the record for a new screen (it holds a mutex, so it is not assigned).
void wayland_host_reset();
const WindowSystem* wayland_window_system();

// The input callbacks that make the typed events.
WaylandInputSink wayland_event_sink();

// Handles what the compositor sent, as typed events to the window procedure; after the
// compositor is gone, a close (once, and only while no key waits).
void wayland_pump_events();

}  // namespace zv
