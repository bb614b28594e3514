// wayland-inject [WIDTHxHEIGHT]: input for a wlroots compositor in tests. A virtual pointer
// and a virtual keyboard (with the US keymap, so the keys' codes are the real ones) live
// as long as the program, and do what standard input says, one command a line:
//   move X Y         pointer to X, Y of the output layout (WIDTHxHEIGHT, 1024x768 if not given)
//   rel DX DY        pointer moved by DX, DY
//   button CODE 1|0  a button (evdev code: 272 left, 273 right, 274 middle) down or up
//   wheel STEPS      the vertical wheel, STEPS notches (negative: up)
//   key CODE 1|0     a key (evdev code) down or up; the modifiers follow as a keyboard's would
//   tap CODE         a key down and up
//   sleep MS
//   sync             waits until the compositor has taken everything, then prints "ok"
// Ends at the end of input, or with status 1 when the compositor lacks the protocols.
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat) {
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    g->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    g->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener REGISTRY = {on_global, on_global_remove};

uint32_t now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// The keyboard's keymap goes to the compositor as a file.
bool send_keymap(zwp_virtual_keyboard_v1* keyboard, xkb_keymap* keymap) {
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) return false;
  const size_t size = strlen(text) + 1;
  int fd = memfd_create("keymap", MFD_CLOEXEC);
  bool ok = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  if (ok) zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, size);
  if (fd >= 0) close(fd);
  free(text);
  return ok;
}

// A key, and the modifiers after it when it changed them, as a keyboard sends them.
void send_key(zwp_virtual_keyboard_v1* keyboard, xkb_state* state, int code, bool down) {
  if (code < 0 || code > 247) return;
  zwp_virtual_keyboard_v1_key(keyboard, now_ms(), code,
                              down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  if (xkb_state_update_key(state, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP) != 0) {
    zwp_virtual_keyboard_v1_modifiers(keyboard, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
  }
}

}  // namespace

int main(int argc, char** argv) {
  unsigned width = 1024, height = 768;
  if (argc > 1 && sscanf(argv[1], "%ux%u", &width, &height) != 2) {
    fprintf(stderr, "usage: wayland-inject [WIDTHxHEIGHT]\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    fprintf(stderr, "wayland-inject: no compositor\n");
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &REGISTRY, &g);
  wl_display_roundtrip(display);
  if (!g.seat || !g.pointers || !g.keyboards) {
    fprintf(stderr, "wayland-inject: the compositor offers no virtual pointer or keyboard\n");
    return 1;
  }
  // The pointer appears with the first pointer command: its arrival alone moves the
  // pointer into a window under it.
  zwlr_virtual_pointer_v1* pointer = nullptr;
  zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  xkb_state* state = keymap ? xkb_state_new(keymap) : nullptr;
  if (!state || !send_keymap(keyboard, keymap)) {
    fprintf(stderr, "wayland-inject: no keymap\n");
    return 1;
  }
  wl_display_roundtrip(display);

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    char command[16] = "";
    int a = 0, b = 0;
    const int fields = sscanf(line, "%15s %d %d", command, &a, &b);
    if (fields < 1) continue;
    const bool pointer_command = strcmp(command, "move") == 0 || strcmp(command, "rel") == 0 ||
                                 strcmp(command, "button") == 0 || strcmp(command, "wheel") == 0;
    if (pointer_command && !pointer) {
      pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
    }
    if (strcmp(command, "move") == 0 && fields == 3) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), a < 0 ? 0 : a, b < 0 ? 0 : b, width, height);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "rel") == 0 && fields == 3) {
      zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(a), wl_fixed_from_int(b));
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "button") == 0 && fields == 3) {
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), a,
                                     b ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "wheel") == 0 && fields >= 2) {
      zwlr_virtual_pointer_v1_axis_discrete(pointer, now_ms(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                            wl_fixed_from_int(15 * a), a);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (strcmp(command, "key") == 0 && fields == 3) {
      send_key(keyboard, state, a, b != 0);
    } else if (strcmp(command, "tap") == 0 && fields >= 2) {
      send_key(keyboard, state, a, true);
      send_key(keyboard, state, a, false);
    } else if (strcmp(command, "sleep") == 0 && fields >= 2) {
      wl_display_flush(display);
      usleep(static_cast<useconds_t>(a > 0 ? a : 0) * 1000);
    } else if (strcmp(command, "sync") == 0) {
      if (wl_display_roundtrip(display) < 0) break;
      printf("ok\n");
      fflush(stdout);
    } else {
      fprintf(stderr, "wayland-inject: not understood: %s", line);
    }
    if (wl_display_flush(display) < 0) break;
  }
  wl_display_roundtrip(display);
  xkb_state_unref(state);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  zwp_virtual_keyboard_v1_destroy(keyboard);
  if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_disconnect(display);
  return 0;
}
