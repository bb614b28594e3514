// The window host's window-system table over user32, and the window procedure that
// hands the host its messages as typed events.
#include <windows.h>

#include "display/host/key_polling.h"
#include "display/host/win32/win32_events.h"
#include "display/host/win32/win32_host.h"
#include "display/host/window_host.h"
#include "display/host/window_procedure.h"
#include "display/host/window_system.h"

namespace zv {

namespace {

using MonitorFromPointFn = HMONITOR(WINAPI*)(POINT, DWORD);
using MonitorFromWindowFn = HMONITOR(WINAPI*)(HWND, DWORD);
using TrackMouseEventFn = BOOL(WINAPI*)(LPTRACKMOUSEEVENT);

// Passed as the flags of both monitor lookups below, so a point or window that lies on no monitor
// still yields one.
constexpr DWORD MONITOR_NEAREST = 2;

// What the binding looks up and registers once, when its table is made.
struct User32Extras {
  // Null when the module or the export is missing; make_table then leaves the matching table entry
  // null, so the wrappers below only run with it set.
  MonitorFromPointFn monitor_from_point;
  MonitorFromWindowFn monitor_from_window;
  TrackMouseEventFn track_mouse_event;  // null: the leave watch below stands in
  // Registered by name once, when the table is made; every message's context carries it to the
  // event translation.
  UINT mouse_enter_message;
} user32;

// Looks only in a module that is already loaded, because GetModuleHandleA loads nothing; null when
// the module or the export is missing.
void* module_function(const char* module, const char* name) {
  HMODULE handle = GetModuleHandleA(module);
  return handle ? reinterpret_cast<void*>(GetProcAddress(handle, name)) : nullptr;
}

HWND hwnd(void* window) { return static_cast<HWND>(window); }

// Packs the version as major * 256 + minor, so 6.1 gives 0x601 = 1537; a failed query gives 0. The
// minor is cut to its low byte so that it cannot spill into the major.
int32_t os_version() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return 0;
  return static_cast<int32_t>((info.dwMajorVersion << 8) | (info.dwMinorVersion & 0xFF));
}

void* monitor_from_cursor() {
  POINT p{};
  GetCursorPos(&p);
  return user32.monitor_from_point(p, MONITOR_NEAREST);
}

void* monitor_from_window(void* window) { return user32.monitor_from_window(hwnd(window), MONITOR_NEAREST); }

// A failed query leaves active at FALSE, so a failure reads as 0.
int32_t screensaver_active() {
  BOOL active = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
  return active ? 1 : 0;
}

void set_screensaver_active(int32_t active) {
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active ? TRUE : FALSE, nullptr, 0);
}

LRESULT CALLBACK host_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Fills the host's class record first and then registers a class from the same values, so the two
// agree. The program's own icon resource is tried before the stock application icon.
void register_class(WindowHost* host) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HICON icon = LoadIconA(instance, "ZV_PROGRAM_ICON");
  if (!icon) icon = LoadIconA(nullptr, IDI_APPLICATION);
  host->instance = instance;
  host->window_class.window_procedure = reinterpret_cast<void*>(host_window_procedure);
  host->window_class.instance = instance;
  host->window_class.icon = icon;
  host->window_class.cursor = LoadCursorA(nullptr, IDC_ARROW);
  WNDCLASSA wc{};
  wc.style = host->window_class.style;
  wc.lpfnWndProc = host_window_procedure;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = static_cast<HCURSOR>(host->window_class.cursor);
  wc.lpszClassName = host->class_name;
  RegisterClassA(&wc);  // a failure shows up as a failed window creation
}

void unregister_class(WindowHost* host) { UnregisterClassA(host->class_name, static_cast<HINSTANCE>(host->instance)); }

// The mouse-leave watch for systems without leave tracking: a 100 ms timer looks
// whether the cursor is still over the window and posts the leave message once it is not.
constexpr UINT_PTR LEAVE_WATCH_TIMER = 2;
constexpr UINT LEAVE_WATCH_MS = 100;

// Maps the client rectangle's two corners to the screen and tests the cursor against it. The
// result is false too when either query fails, and *cursor keeps the position for the caller.
bool cursor_in_client(HWND window, POINT* cursor) {
  RECT client{};
  if (!GetCursorPos(cursor) || !GetClientRect(window, &client)) return false;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return PtInRect(&client, *cursor) != FALSE;
}

bool pointer_in_client(void* window) {
  POINT cursor{};
  return cursor_in_client(hwnd(window), &cursor);
}

// With TrackMouseEvent this asks for one leave notification; without it, it starts the 100 ms
// leave watch that leave_watch_tick answers. Setting the timer again with the same id only
// restarts it.
void track_pointer_leave(void* window) {
  if (user32.track_mouse_event) {
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof request;
    request.dwFlags = TME_LEAVE;
    request.hwndTrack = hwnd(window);
    user32.track_mouse_event(&request);
  } else if (window) {
    SetTimer(hwnd(window), LEAVE_WATCH_TIMER, LEAVE_WATCH_MS, nullptr);
  }
}

// Only the leave-watch timer is stopped; a TrackMouseEvent request is left in place.
void cancel_pointer_leave(void* window) {
  if (!user32.track_mouse_event) KillTimer(hwnd(window), LEAVE_WATCH_TIMER);
}

void leave_watch_tick(HWND window) {
  POINT cursor{};
  // The cursor must be in the client area and our window must be the topmost one at that point. A
  // window covering ours therefore counts as a leave.
  if (cursor_in_client(window, &cursor) && WindowFromPoint(cursor) == window) return;
  // The timer is stopped before the post, so the watch sends only one leave message.
  KillTimer(window, LEAVE_WATCH_TIMER);
  PostMessageA(window, WM_MOUSELEAVE, 0, 0);
}

void set_cursor_pos(int32_t x, int32_t y) { SetCursorPos(x, y); }

// The set-cursor message then shows the arrow or no cursor.
void show_cursor(void* window) {
  // Posting defers the work to the WM_SETCURSOR branch of host_window_procedure on the window's
  // thread. HTCLIENT in the low word stands for a pointer over the client area.
  PostMessageA(hwnd(window), WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// ScreenRect maps field by field onto RECT, and both keep right and bottom exclusive.
void clip_cursor(const ScreenRect* rect) {
  if (!rect) {
    ClipCursor(nullptr);
    return;
  }
  RECT r{rect->left, rect->top, rect->right, rect->bottom};
  ClipCursor(&r);
}

// Maps both corners in one call, which gives the client area in screen coordinates; the result is
// false only when GetClientRect fails.
bool client_rect_on_screen(void* window, ScreenRect* rect) {
  RECT r{};
  if (!GetClientRect(hwnd(window), &r)) return false;
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(hwnd(window), nullptr, corners, 2);
  *rect = ScreenRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  return true;
}

void client_to_screen(void* window, int32_t* x, int32_t* y) {
  POINT p{*x, *y};
  ClientToScreen(hwnd(window), &p);
  *x = p.x;
  *y = p.y;
}

bool window_rect(void* window, ScreenRect* rect) {
  RECT r{};
  if (!GetWindowRect(hwnd(window), &r)) return false;
  *rect = ScreenRect{r.left, r.top, r.right, r.bottom};
  return true;
}

void set_window_text(void* window, const char* text) { SetWindowTextA(hwnd(window), text); }

void move_window(void* window, int32_t x, int32_t y) {
  // SWP_ASYNCWINDOWPOS returns without waiting for the window's thread, and SWP_NOSIZE makes the
  // zero size ignored.
  SetWindowPos(hwnd(window), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_ASYNCWINDOWPOS);
}

void capture_mouse(void* window) { SetCapture(hwnd(window)); }
void release_capture() { ReleaseCapture(); }
bool has_capture(void* window) { return GetCapture() == hwnd(window); }

void keyboard_state(uint8_t state[256]) {
  // On failure the buffer is zeroed, so every key reads as up rather than as stale bytes.
  if (!GetKeyboardState(state)) ZeroMemory(state, 256);
}

// Turns the 256-entry virtual-key state into the 128-entry scan-code table that the drivers poll.
void held_keys(uint8_t key_state[128]) {
  uint8_t keyboard[256];
  keyboard_state(keyboard);
  key_state_from_keyboard(keyboard, key_state);
}

// Only these three messages get a keyboard snapshot and a typed character in their context.
bool is_key_message(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN; }

// The one character a key types with the whole keyboard state; a dead key types none by
// itself and is not translated (that would use up its accent).
uint8_t typed_character(UINT virtual_key, UINT scan_code, const uint8_t state[256]) {
  // For a dead key MapVirtualKeyA sets the top bit, so the signed cast is negative. A ToAscii
  // result of 0 or 2 characters also gives 0, and only the low byte is kept.
  if (static_cast<int32_t>(MapVirtualKeyA(virtual_key, MAPVK_VK_TO_CHAR)) < 0) return 0;
  WORD characters = 0;
  if (ToAscii(virtual_key, scan_code, state, &characters, 0) != 1) return 0;
  return static_cast<uint8_t>(characters & 0xFF);
}

// WM_SETCURSOR is answered here directly and never translated. Every other message gets a context:
// a key message carries a keyboard snapshot and its typed character, and a move carries the screen
// cursor. A message that translates to WE_NONE goes to DefWindowProcA untouched; otherwise
// handle_window_event decides whether the default handling also runs.
LRESULT CALLBACK host_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETCURSOR) {
    host_state.cursor_in_client = pointer_in_client(window);
    SetCursor(host_cursor_shown() ? LoadCursorA(nullptr, IDC_ARROW) : nullptr);
    return TRUE;
  }
  // After the leave-watch tick, the timer message still goes on to translation like any other
  // message.
  if (message == WM_TIMER && wparam == LEAVE_WATCH_TIMER && !user32.track_mouse_event) leave_watch_tick(window);
  uint8_t keyboard[256] = {};
  Win32MessageContext context{};
  context.os_version = window_host.os_version;
  context.mouse_enter_message = user32.mouse_enter_message;
  if (is_key_message(message)) {
    keyboard_state(keyboard);
    context.keyboard = keyboard;
    // The low word of wparam is the virtual key and bits 16 to 23 of lparam are the scan code; for
    // example, lparam 0x001E0001 gives scan code 0x1E.
    context.typed = typed_character(static_cast<UINT>(wparam & 0xFFFF), static_cast<UINT>((lparam >> 16) & 0xFF), keyboard);
  } else if (message == WM_MOUSEMOVE) {
    POINT cursor{};
    context.cursor_known = GetCursorPos(&cursor) != FALSE;
    context.cursor_x = cursor.x;
    context.cursor_y = cursor.y;
  }
  const WindowEvent event = win32_window_event(message, wparam, lparam, context);
  if (event.kind == WE_NONE) return DefWindowProcA(window, message, wparam, lparam);
  PAINTSTRUCT paint{};
  // BeginPaint validates the update region, so the system stops resending WM_PAINT for it. The
  // paint hook draws between BeginPaint and EndPaint.
  if (message == WM_PAINT) BeginPaint(window, &paint);
  const bool call_default = handle_window_event(window, event);
  if (message == WM_PAINT) EndPaint(window, &paint);
  return call_default ? DefWindowProcA(window, message, wparam, lparam) : 0;
}

// Runs once, because win32_window_system keeps its result in a function-local static. The monitor
// entries stay null unless their functions were found, as the optional entries allow.
WindowSystem make_table() {
  user32 = User32Extras{
      .monitor_from_point = reinterpret_cast<MonitorFromPointFn>(module_function("USER32", "MonitorFromPoint")),
      .monitor_from_window = reinterpret_cast<MonitorFromWindowFn>(module_function("USER32", "MonitorFromWindow")),
      .track_mouse_event = reinterpret_cast<TrackMouseEventFn>(user32_function("TrackMouseEvent")),
      .mouse_enter_message = RegisterWindowMessageA("ZV WM_MOUSEENTER emulation"),
  };
  return WindowSystem{
      .os_version = os_version,
      .monitor_from_cursor = user32.monitor_from_point ? monitor_from_cursor : nullptr,
      .monitor_from_window = user32.monitor_from_window ? monitor_from_window : nullptr,
      .screensaver_active = screensaver_active,
      .set_screensaver_active = set_screensaver_active,
      .register_class = register_class,
      .unregister_class = unregister_class,
      .pointer_in_client = pointer_in_client,
      .track_pointer_leave = track_pointer_leave,
      .cancel_pointer_leave = cancel_pointer_leave,
      .set_cursor_pos = set_cursor_pos,
      .client_to_screen = client_to_screen,
      .show_cursor = show_cursor,
      .clip_cursor = clip_cursor,
      .client_rect_on_screen = client_rect_on_screen,
      .capture_mouse = capture_mouse,
      .release_capture = release_capture,
      .has_capture = has_capture,
      .window_rect = window_rect,
      .set_window_text = set_window_text,
      .move_window = move_window,
      .held_keys = held_keys,
  };
}

}  // namespace

// Finds the function only if user32.dll is already loaded; otherwise the result is null.
void* user32_function(const char* name) { return module_function("user32.dll", name); }

const WindowSystem* win32_window_system() {
  // Initialised on the first call and thread-safe as the language requires, so every call returns
  // this same table.
  static const WindowSystem table = make_table();
  return &table;
}

int32_t create_host_window(uint32_t style, uint32_t extended_style, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
  HWND window = CreateWindowExA(extended_style, window_host.class_name, window_host.title, style, x, y, width, height,
                                nullptr, nullptr, static_cast<HINSTANCE>(window_host.instance), nullptr);
  // The handle is stored even when null, so a failed creation also clears window_host.window.
  window_host.window = window;
  if (!window) return -1;
  if (window_host.flags & SCREEN_ALWAYS_ON_TOP) {
    // Raises the window to the topmost band without moving it, resizing it or sending
    // WM_WINDOWPOSCHANGING.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOSENDCHANGING);
  }
  SetForegroundWindow(window);
  return 0;
}

void forget_host_window() {
  HWND window = static_cast<HWND>(window_host.window);
  // Cleared first, so the loop in pump_messages stops finding a window.
  window_host.window = nullptr;
  // Closing for good, the window thread ends next, and the system destroys its windows
  // then, at once. DestroyWindow may first wait for a window manager to confirm the
  // window's withdrawal: wine waits up to two seconds for one, also where there is none.
  if (window && host_running()) DestroyWindow(window);
}

void pump_messages() {
  MSG message;
  // The handle is read again each time: a switch re-creates the window inside the dispatch.
  while (window_host.window && PeekMessageA(&message, static_cast<HWND>(window_host.window), 0, 0, PM_REMOVE)) {
    // Turns key messages into character messages before dispatch.
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  pump_cover_messages();
}

}  // namespace zv
