/*
 * Holds everything that touches the browser. JavaScript snippets embedded through Emscripten show
 * and hide the canvas, copy pixels into it, queue the visitor's input and hand it back one entry
 * at a time; the C++ below wraps them for the driver and fills the window-system table. Input
 * flows from the listeners into Module.page.events as arrays [kind, code, key, modifiers, repeat,
 * x, y, screen x, screen y, button, delta]. Their kind numbers match PageEventKind and their
 * modifier bits match PAGE_SHIFT to PAGE_ALTGRAPH, and page_next_event unpacks them. Held keys and
 * the screen-saver flag live in page_keys, filled by page_track_key. While the page is closed,
 * copies are ignored and input is not queued.
 */
#include "display/web/web_page.h"

#include <emscripten.h>

#include <cstring>

#include "display/host/window_host.h"
#include "display/host/window_procedure.h"

namespace zv {

namespace {

// The page's listeners are added once; Module.pageScreen says whether a screen is open,
// so keys go to the console area while none is.
EM_JS(int32_t, canvas_open, (int32_t width, int32_t height, int32_t flags), {
  var canvas = typeof document !== "undefined" ? document.getElementById("screen") : null;
  if (!canvas) return 0;
  var page = Module.page;
  if (!page) {
    // Built on the first open only, so the listeners are added once and later opens reuse the same
    // object.
    page = Module.page = {events: [], inside: false, open: false, flags: 0, image: null};
    var queue = function(entry) {
      if (!page.open) return;
      page.events.push(entry);
      // At most 1024 entries wait; when the program stops taking them, the oldest is dropped.
      if (page.events.length > 1024) page.events.shift();
    };
    var modifiers = function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
             (event.getModifierState && event.getModifierState("AltGraph") ? 8 : 0);
    };
    var where = function(event) {
      var box = canvas.getBoundingClientRect();
      // Client coordinates are mapped to canvas pixels through the display scale: with a 320-pixel
      // canvas shown 960 pixels wide, a point 300 pixels from the left edge gives floor(300 * 320
      // / 960) = 100. The max keeps a zero-width box from dividing by zero.
      var x = Math.floor((event.clientX - box.left) * canvas.width / Math.max(box.width, 1));
      var y = Math.floor((event.clientY - box.top) * canvas.height / Math.max(box.height, 1));
      return [x, y, Math.round(event.clientX), Math.round(event.clientY)];
    };
    var key = function(kind) {
      return function(event) {
        if (!page.open) return;
        // Alt+Enter switches between the page and full screen, where the program allows it.
        if (kind === 1 && event.altKey && event.code === "Enter" && !(page.flags & 4)) page.toggleFullscreen();
        queue([kind, event.code || "", event.key || "", modifiers(event), event.repeat ? 1 : 0]);
        // Cancelled so the browser does not act on the keys itself; the listeners sit on window in
        // the capture phase, so they see keys before the page's elements do.
        event.preventDefault();
      };
    };
    var pointer = function(kind) {
      return function(event) {
        // Enter and leave (kinds 9 and 10) keep the flag that pointer_inside reports.
        if (kind === 9) page.inside = true;
        if (kind === 10) page.inside = false;
        queue([kind, "", "", modifiers(event), 0].concat(where(event), [event.button | 0, 0]));
      };
    };
    page.toggleFullscreen = function() {
      var stage = document.getElementById("stage") || canvas;
      if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
      else if (stage.requestFullscreen) stage.requestFullscreen().catch(function() {});
    };
    page.layout = function() {
      var full = !!document.fullscreenElement;
      var room_w = full ? screen.width : document.documentElement.clientWidth;
      var room_h = full ? screen.height : window.innerHeight;
      // Picks the largest whole scale that fits, never below 1: a 320 x 200 canvas in a 1280 x 720
      // room gives min(4, 3.6), floored to 3.
      var scale = Math.max(1, Math.floor(Math.min(room_w / canvas.width, room_h / canvas.height)));
      canvas.style.width = canvas.width * scale + "px";
      canvas.style.height = canvas.height * scale + "px";
      canvas.dataset.scale = String(scale);
      // Kind 14 is a resize, so the host draws the picture again at the new size.
      queue([14, "", "", 0, 0]);
    };
    window.addEventListener("keydown", key(1), true);
    window.addEventListener("keyup", key(2), true);
    canvas.addEventListener("pointermove", pointer(3));
    canvas.addEventListener("pointerdown", pointer(4));
    canvas.addEventListener("pointerup", pointer(5));
    canvas.addEventListener("dblclick", pointer(6));
    canvas.addEventListener("pointerenter", pointer(9));
    canvas.addEventListener("pointerleave", pointer(10));
    canvas.addEventListener("contextmenu", function(event) { event.preventDefault(); });
    // Registered as not passive so that preventDefault can keep the page from scrolling; each axis
    // queues its own entry, so one wheel event may give two, with the delta in the last slot.
    canvas.addEventListener("wheel", function(event) {
      var at = where(event);
      if (event.deltaY) queue([7, "", "", 0, 0].concat(at, [0, event.deltaY]));
      if (event.deltaX) queue([8, "", "", 0, 0].concat(at, [0, event.deltaX]));
      event.preventDefault();
    }, {passive: false});
    window.addEventListener("focus", function() { queue([11, "", "", 0, 0]); });
    window.addEventListener("blur", function() { queue([12, "", "", 0, 0]); });
    // Kind 13 means leaving the page, which the window events treat as a close.
    window.addEventListener("pagehide", function() { queue([13, "", "", 0, 0]); });
    window.addEventListener("resize", function() { if (page.open) page.layout(); });
    document.addEventListener("fullscreenchange", function() { if (page.open) page.layout(); });
    var button = document.getElementById("fullscreen");
    if (button) button.addEventListener("click", function() { page.toggleFullscreen(); });
  }
  page.events.length = 0;
  page.flags = flags;
  page.open = true;
  page.image = null;
  canvas.width = width;
  canvas.height = height;
  page.context = canvas.getContext("2d", {alpha: false});
  page.context.imageSmoothingEnabled = false;
  canvas.hidden = false;
  document.body.classList.add("screen-open");
  document.body.classList.toggle("screen-full", !!(flags & 1));
  page.layout();
  canvas.focus();
  return 1;
});

EM_JS(void, canvas_close, (), {
  var page = Module.page;
  if (!page || !page.open) return;
  page.open = false;
  page.image = null;
  page.events.length = 0;
  var canvas = document.getElementById("screen");
  if (canvas) canvas.hidden = true;
  document.body.classList.remove("screen-open", "screen-full");
});

// One view of the program's memory serves every copy until the memory grows.
EM_JS(void, canvas_put, (const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t w,
                         int32_t h), {
  var page = Module.page;
  if (!page || !page.open) return;
  if (!page.image || page.image.data.buffer !== HEAPU8.buffer || page.imageAt !== pixels ||
      page.image.width !== width || page.image.height !== height) {
    // Builds a view on the program's memory rather than a copy, so later puts see new pixels
    // without rebuilding it. It is rebuilt when the memory has grown (a new buffer), the pixels
    // have moved or the size has changed; putImageData then copies only the given rectangle.
    page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    page.imageAt = pixels;
  }
  page.context.putImageData(page.image, 0, 0, x, y, w, h);
});

// The count of pictures shown since the open, on the canvas; the third is kept as an
// image so that a test can compare the start of two visits.
EM_JS(void, count_picture, (uint32_t count), {
  var canvas = document.getElementById("screen");
  if (!canvas) return;
  canvas.dataset.pictures = String(count);
  if (count === 3) canvas.dataset.third = canvas.toDataURL();
});

// Takes the oldest entry. Strings are cut to text_size bytes, and slots a short entry lacks (key
// and focus entries end after the repeat slot) read as 0 through | 0 and || 0.
EM_JS(int32_t, next_event, (char* code, char* key, int32_t text_size, int32_t* numbers, double* delta), {
  var page = Module.page;
  if (!page || !page.events.length) return 0;
  var entry = page.events.shift();
  stringToUTF8(entry[1], code, text_size);
  stringToUTF8(entry[2], key, text_size);
  for (var i = 0; i < 7; ++i) HEAP32[(numbers >> 2) + i] = entry[3 + i] | 0;
  HEAPF64[delta >> 3] = entry[10] || 0;
  return entry[0];
});

EM_JS(void, set_title, (const char* text), { document.title = UTF8ToString(text); });

// An empty style restores the page's own cursor, and "none" hides it over the canvas.
EM_JS(void, set_cursor, (int32_t shown), {
  var canvas = document.getElementById("screen");
  if (canvas) canvas.style.cursor = shown ? "" : "none";
});

EM_JS(int32_t, pointer_inside, (), { return Module.page && Module.page.inside ? 1 : 0; });

// Writes left, top, right and bottom of the canvas in page coordinates, rounded, and returns 0
// when there is no canvas.
EM_JS(int32_t, canvas_rect, (int32_t* out), {
  var canvas = document.getElementById("screen");
  if (!canvas) return 0;
  var box = canvas.getBoundingClientRect();
  HEAP32[out >> 2] = Math.round(box.left);
  HEAP32[(out >> 2) + 1] = Math.round(box.top);
  HEAP32[(out >> 2) + 2] = Math.round(box.right);
  HEAP32[(out >> 2) + 3] = Math.round(box.bottom);
  return 1;
});

struct PageKeys {
  // Indexed by scan code masked to 7 bits, so every scan code lands within the 128 entries.
  uint8_t held[128];  // by scan code
  int32_t screensaver_active;
};

// The screen saver starts as active.
PageKeys page_keys = {{}, 1};

int32_t screensaver_active() { return page_keys.screensaver_active; }
void set_screensaver_active(int32_t active) { page_keys.screensaver_active = active; }
bool pointer_in_client(void*) { return pointer_inside() != 0; }
void track_pointer_leave(void*) {}  // the page always reports a leave
void set_cursor_pos(int32_t, int32_t) {}  // a page cannot move the pointer
void client_to_screen(void*, int32_t*, int32_t*) {}
// Follows the host's shown flag each time it is called.
void show_cursor(void*) { set_cursor(host_cursor_shown() ? 1 : 0); }
void clip_cursor(const ScreenRect*) {}
// Serves as both the client rectangle and the window rectangle: the canvas's edges on the page, or
// false with no rect or no canvas.
bool window_rect(void*, ScreenRect* rect) {
  int32_t box[4];
  if (!rect || !canvas_rect(box)) return false;
  *rect = {box[0], box[1], box[2], box[3]};
  return true;
}
void capture_mouse(void*) {}
void release_capture() {}
// The page offers no capture, so none is ever held.
bool has_capture(void*) { return false; }
void set_window_text(void*, const char* text) { set_title(text ? text : ""); }
void move_window(void*, int32_t, int32_t) {}
void held_keys(uint8_t key_state[128]) { std::memcpy(key_state, page_keys.held, sizeof page_keys.held); }

constexpr WindowSystem PAGE_WINDOW_SYSTEM = {
    .os_version = nullptr,
    .monitor_from_cursor = nullptr,
    .monitor_from_window = nullptr,
    .screensaver_active = screensaver_active,
    .set_screensaver_active = set_screensaver_active,
    .register_class = nullptr,
    .unregister_class = nullptr,
    .pointer_in_client = pointer_in_client,
    .track_pointer_leave = track_pointer_leave,
    .cancel_pointer_leave = nullptr,
    .set_cursor_pos = set_cursor_pos,
    .client_to_screen = client_to_screen,
    .show_cursor = show_cursor,
    .clip_cursor = clip_cursor,
    .client_rect_on_screen = window_rect,
    .capture_mouse = capture_mouse,
    .release_capture = release_capture,
    .has_capture = has_capture,
    .window_rect = window_rect,
    .set_window_text = set_window_text,
    .move_window = move_window,
    .held_keys = held_keys,
};

}  // namespace

bool page_canvas_open(int32_t width, int32_t height, int32_t flags) {
  // Held keys are forgotten on each open, while the screen-saver flag carries over.
  page_keys = PageKeys{{}, page_keys.screensaver_active};
  return canvas_open(width, height, flags) != 0;
}

void page_canvas_close() { canvas_close(); }

void page_canvas_put(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t w,
                     int32_t h) {
  canvas_put(pixels, width, height, x, y, w, h);
}

bool page_next_event(PageEvent* event) {
  *event = PageEvent{};
  int32_t numbers[7] = {};
  // code and key have the same size, so one bound serves both.
  event->kind = next_event(event->code, event->key, sizeof event->code, numbers, &event->delta);
  // Kind 0 means the queue was empty, since page kinds start at 1.
  if (!event->kind) return false;
  event->modifiers = static_cast<uint32_t>(numbers[0]);
  event->repeat = numbers[1] != 0;
  event->x = numbers[2];
  event->y = numbers[3];
  event->screen_x = numbers[4];
  event->screen_y = numbers[5];
  event->button = numbers[6];
  return true;
}

void page_picture_shown(uint32_t count) { count_picture(count); }

const WindowSystem* page_window_system() { return &PAGE_WINDOW_SYSTEM; }

void page_track_key(const WindowEvent& event) {
  // Losing focus forgets every held key, since keys released while the page is not focused send no
  // key-up here.
  if (event.kind == WE_ACTIVATE && !event.activate.active) std::memset(page_keys.held, 0, sizeof page_keys.held);
  if (event.kind != WE_KEY_DOWN && event.kind != WE_KEY_REPEAT && event.kind != WE_KEY_UP) return;
  // Repeats keep the key held, and only a key up clears it.
  page_keys.held[event.key.scancode & 0x7F] = event.kind == WE_KEY_UP ? 0 : 1;
}

}  // namespace zv
