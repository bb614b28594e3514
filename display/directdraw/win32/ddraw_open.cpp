// The DirectX driver's open and close on the window thread: the DirectDraw object on the
// window's monitor, the window, the display mode or the clipper, the surfaces, the
// conversion for the primary surface's pixel format, and the keyboard.
#include <cstdio>
#include <cstring>

#include "display/blit/blit.h"
#include "display/directdraw/ddraw_rules.h"
#include "display/directdraw/win32/ddraw_state.h"
#include "display/host/win32/win32_host.h"
#include "display/host/window_host.h"
#include "gfx/core/display_driver.h"
#include "gfx/core/screen_access.h"

namespace zv {

// ddraw_open_hook clears this on every open except the vblank event and the window position.
DdrawState ddraw;

namespace {

// Exclusive level is what DirectDraw requires before SetDisplayMode may change the mode.
constexpr DWORD EXCLUSIVE_FULL_SCREEN = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT;  // 0x13
constexpr DWORD NORMAL_LEVEL = DDSCL_NORMAL;                                                  // 8

// Carries the window's monitor into the enumeration callback and the matching device GUID back
// out.
struct DeviceSearch {
  HMONITOR monitor;
  GUID identifier;
  bool found;
};

// Returning FALSE stops at the first device on the monitor. An entry with a null GUID is skipped,
// so with no match create_objects passes null, meaning the desktop's display.
BOOL WINAPI take_device_on_monitor(GUID* identifier, LPSTR, LPSTR, LPVOID context, HMONITOR monitor) {
  auto* search = static_cast<DeviceSearch*>(context);
  if (!identifier || monitor != search->monitor) return TRUE;
  search->identifier = *identifier;
  search->found = true;
  return FALSE;
}

bool full_screen() { return (window_host.flags & SCREEN_FULLSCREEN) != 0; }
HWND host_window() { return static_cast<HWND>(window_host.window); }

int32_t create_objects(const DdrawFunctions& f) {
  DeviceSearch search{static_cast<HMONITOR>(window_host.monitor), {}, false};
  // The device is only searched for in full screen; a window always uses the default display.
  if (full_screen() && search.monitor && f.direct_draw_enumerate_ex) {
    f.direct_draw_enumerate_ex(take_device_on_monitor, &search, DDENUM_ATTACHEDSECONDARYDEVICES);
  }
  ddraw.direct_draw = ddraw_create_object(f.direct_draw_create, search.found ? &search.identifier : nullptr);
  if (!ddraw.direct_draw) return -1;
  if (!f.direct_input_create) return -1;
  // 0x0300 asks for the DirectInput 3 interface, the same version ddraw_state.h defines.
  if (f.direct_input_create(GetModuleHandleA(nullptr), 0x0300, &ddraw.direct_input, nullptr) != DI_OK) return -1;
  return ddraw.direct_input ? 0 : -1;
}

// The mode search's callback: the context is unused because the DirectDraw object is global; 0
// means the mode was set.
int32_t set_mode(void*, int32_t width, int32_t height, int32_t bits, int32_t refresh_rate, int32_t vga_flag) {
  return ddraw.direct_draw->SetDisplayMode(width, height, bits, refresh_rate, vga_flag) == DD_OK ? 0 : -1;
}

int32_t open_full_screen() {
  // The popup covers the primary screen's size in its current mode.
  if (create_host_window(WS_POPUP | WS_VISIBLE, 0, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)) !=
      0) {
    return -1;
  }
  // The level must be set before the mode search, or every SetDisplayMode the search tries would
  // fail.
  if (ddraw.direct_draw->SetCooperativeLevel(host_window(), EXCLUSIVE_FULL_SCREEN) != DD_OK) return -1;
  // h is the height of the mode that was set; a negative value means no mode was accepted.
  const int32_t h = ddraw_search_mode(window_host.width, window_host.height, window_host.depth,
                                      window_host.refresh_rate, set_mode, nullptr);
  if (h < 0) return -1;
  ddraw.mode_height = h;
  // The picture's top row within a mode that may be taller than the picture, from the two heights.
  ddraw.row_offset = ddraw_row_offset(h, window_host.height);
  // The other monitors go dark too, measured in the mode just set.
  cover_other_monitors(host_window());
  return 0;
}

int32_t open_window() {
  // A frameless window is a plain popup. A framed one gets a caption, a system menu and a minimize
  // box, plus a maximize box unless switching is forbidden.
  DWORD style = WS_POPUP | WS_VISIBLE;
  if (!(window_host.flags & SCREEN_NO_FRAME)) {
    style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (!(window_host.flags & SCREEN_NO_SWITCH)) style |= WS_MAXIMIZEBOX;
  }
  RECT outer{0, 0, window_host.width, window_host.height};
  // Grows the rectangle so that the client area, not the outer window, is the picture's size; a
  // 640x480 picture gets a window 640x480 plus its borders and caption.
  AdjustWindowRect(&outer, style, FALSE);
  if (create_host_window(style, 0, ddraw.window_left, ddraw.window_top, outer.right - outer.left,
                         outer.bottom - outer.top) != 0) {
    return -1;
  }
  if (ddraw.direct_draw->SetCooperativeLevel(host_window(), NORMAL_LEVEL) != DD_OK) return -1;
  // The clipper tied to the window keeps drawing on the shared primary inside the window's visible
  // parts.
  if (ddraw.direct_draw->CreateClipper(0, &ddraw.clipper, nullptr) != DD_OK || !ddraw.clipper) return -1;
  if (ddraw.clipper->SetHWnd(0, host_window()) != DD_OK) return -1;
  // A window has no mode of its own and no row offset.
  ddraw.row_offset = 0;
  ddraw.mode_height = 0;
  return 0;
}

int32_t create_surfaces() {
  DDSURFACEDESC description{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (ddraw.direct_draw->CreateSurface(&description, &ddraw.primary, nullptr) != DD_OK || !ddraw.primary) return -1;
  if (full_screen()) {
    // Full screen draws straight into the primary, so back aliases it and the close must release
    // it only once.
    ddraw.back = ddraw.primary;
    return 0;
  }
  if (ddraw.primary->SetClipper(ddraw.clipper) != DD_OK) return -1;
  description = DDSURFACEDESC{};
  description.dwSize = sizeof description;
  description.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  // In a window the picture lives in an offscreen surface of its own size in video memory, apart
  // from the clipped primary.
  description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  description.dwWidth = static_cast<DWORD>(window_host.width);
  description.dwHeight = static_cast<DWORD>(window_host.height);
  if (ddraw.direct_draw->CreateSurface(&description, &ddraw.back, nullptr) != DD_OK || !ddraw.back) return -1;
  return 0;
}

int32_t create_palette() {
  PALETTEENTRY entries[256];
  // The host palette must be exactly 256 PALETTEENTRY records, so a flat copy keeps each entry
  // intact.
  static_assert(sizeof entries == sizeof window_host.palette);
  std::memcpy(entries, window_host.palette, sizeof entries);
  if (ddraw.direct_draw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &ddraw.palette, nullptr) != DD_OK ||
      !ddraw.palette) {
    return -1;
  }
  if (ddraw.primary->SetPalette(ddraw.palette) != DD_OK) return -1;
  // The palette just attached holds the current colours, so no change is pending.
  window_host.palette_dirty = 0;
  return 0;
}

// The conversion for the primary surface's pixel format.
int32_t choose_conversion() {
  DDPIXELFORMAT format{};
  format.dwSize = sizeof format;
  // A format without DDPF_RGB is refused before any conversion is chosen.
  if (ddraw.primary->GetPixelFormat(&format) != DD_OK || !(format.dwFlags & DDPF_RGB)) return -1;
  ddraw.surface_bits = static_cast<int32_t>(format.dwRGBBitCount);
  // An 8-bit surface needs its palette attached before the conversion is chosen.
  if (ddraw.surface_bits == 8 && create_palette() != 0) return -1;
  // The green mask is what tells same-depth layouts apart, such as 0x07E0 for 16-bit 565 and
  // 0x03E0 for 555.
  const int32_t type = ddraw_display_type(format.dwRGBBitCount, format.dwGBitMask);
  window_host.blit = choose_blitter(type, ddraw_red_low(format.dwRGBBitCount, format.dwRBitMask));
  return window_host.blit ? 0 : -1;
}

void report_open() {
  if (!display_verbose()) return;
  if (full_screen()) {
    std::fprintf(stderr, "zvgfx: DirectX: full screen, display mode %dx%dx%d, picture %dx%d at row %d\n",
                 window_host.width, ddraw.mode_height, ddraw.surface_bits, window_host.width, window_host.height,
                 ddraw.row_offset);
  } else {
    std::fprintf(stderr, "zvgfx: DirectX: window %dx%d on a %d-bit display\n", window_host.width, window_host.height,
                 ddraw.surface_bits);
  }
}

}  // namespace

int32_t ddraw_open_hook() {
  // Only three fields survive from the previous state; every interface pointer starts null again.
  const DdrawState kept = ddraw;
  ddraw = DdrawState{};
  ddraw.vblank_event = kept.vblank_event;
  ddraw.window_left = kept.window_left;
  ddraw.window_top = kept.window_top;
  window_host.blit = nullptr;
  DdrawFunctions functions;
  // Any step that fails returns -1 with the state half built; the close hook undoes whatever was
  // made.
  if (!ddraw_load_libraries(&functions)) return -1;
  if (create_objects(functions) != 0) return -1;
  if ((full_screen() ? open_full_screen() : open_window()) != 0) return -1;
  if (create_surfaces() != 0) return -1;
  if (choose_conversion() != 0) return -1;
  if (GraphicsState* gs = current_screen) {
    DWORD frequency = 0;
    // The screen's refresh rate is left as it was when the driver cannot report a frequency.
    if (ddraw.direct_draw->GetMonitorFrequency(&frequency) == DD_OK) gs->refresh_rate = static_cast<int32_t>(frequency);
  }
  // The event is manual reset, made on the first open and reused by every later one.
  if (!ddraw.vblank_event) ddraw.vblank_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!ddraw.vblank_event) return -1;
  if (ddraw_open_keyboard() != 0) return -1;
  report_open();
  return 0;
}

void ddraw_close_hook() {
  // Saves the window's position for the next open; full screen does not change it.
  if (!full_screen() && window_host.window) {
    RECT r{};
    if (GetWindowRect(host_window(), &r)) {
      ddraw.window_left = r.left;
      ddraw.window_top = r.top;
    }
  }
  ddraw_close_keyboard();
  if (ddraw.direct_draw) {
    if (full_screen()) {
      if (ddraw.primary) {
        DDBLTFX effects{};
        effects.dwSize = sizeof effects;
        effects.dwFillColor = 0;
        // Blanks the whole display before the old mode comes back.
        ddraw.primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
      }
      // Clearing the alias first leaves one reference to release.
      ddraw.back = nullptr;  // the primary itself
      release(ddraw.primary);
    } else {
      release(ddraw.primary);
      release(ddraw.back);
    }
    release(ddraw.palette);
    release(ddraw.clipper);
    if (full_screen()) {
      // The mode and the normal level are restored while the object still exists, just before it
      // is released.
      ddraw.direct_draw->RestoreDisplayMode();
      ddraw.direct_draw->SetCooperativeLevel(host_window(), NORMAL_LEVEL);
    }
    release(ddraw.direct_draw);
  }
  window_host.blit = nullptr;
  remove_monitor_covers();
  forget_host_window();
  // Closing for good, the libraries stay loaded until the process ends (or are taken up
  // again by the next open): unloading DirectInput waits for its input thread, half a
  // second under wine, which the program's end need not wait for.
  if (host_running()) ddraw_free_libraries();
}

}  // namespace zv
