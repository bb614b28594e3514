// The page's side of the "Web" display: the canvas, its events and the window system
// table the host asks. Everything that calls the browser is here.
#pragma once

#include <cstdint>

#include "display/host/window_system.h"
#include "display/web/web_events.h"

namespace zv {

// Shows the canvas at width x height pixels, integer-scaled and centred, with the page's
// events queued from now on; flags are the screen's request flags. False without a page.
bool page_canvas_open(int32_t width, int32_t height, int32_t flags);
void page_canvas_close();
// Copies a rectangle of pixels (bytes R, G, B, A; pitch = width * 4) to the canvas.
void page_canvas_put(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, int32_t w,
                     int32_t h);
// One more picture has been shown (count since the open).
void page_picture_shown(uint32_t count);
// The oldest queued event; false when none is waiting.
bool page_next_event(PageEvent* event);

const WindowSystem* page_window_system();
// Held keys by scan code, kept from the key events the host was given.
void page_track_key(const WindowEvent& event);

}  // namespace zv
