/*
 * Builds up to four fake display drivers for tests. Each fake's entry functions are instantiations
 * of Fake<I>, so every function knows its own index without a self pointer and records into
 * states[I] and the shared opens list. install_fake_drivers resets every state, rebuilds the
 * records, drops present_frame and pump_input, and hands a null-terminated list of the first count
 * fakes to set_display_driver_list. give_present_frame later puts those two entries back from
 * saved tables.
 */
#include "display/screen_open.h"
#include "support/fake_driver.h"

#include <cstdlib>
#include <utility>

namespace zv::test {

namespace {

FakeDriverState states[FAKE_DRIVER_COUNT];
DisplayDriver records[FAKE_DRIVER_COUNT];
// One slot more than the fakes, so the list always ends in a null.
const DisplayDriver* list[FAKE_DRIVER_COUNT + 1];
std::vector<FakeOpen> opens;

// One set of entry functions per fake, since a record's entries get no "self".
template <int I>
struct Fake {
  // Every call is recorded, even failing ones. failing_opens 0 succeeds. A positive count fails
  // and counts down. A negative count fails every time without changing.
  static int32_t open(const char* title, int32_t width, int32_t height, int32_t depth, int32_t refresh_rate,
                      int32_t flags) {
    FakeDriverState& s = states[I];
    ++s.opens;
    opens.push_back({s.name, title ? title : "", width, height, depth, refresh_rate, flags});
    if (s.failing_opens == 0) {
      // watch is told of successful opens only.
      if (s.watch) s.watch("open");
      return 0;
    }
    if (s.failing_opens > 0) --s.failing_opens;
    return -1;
  }
  static void close() { ++states[I].closes; }
  static void lock() {
    if (states[I].watch) states[I].watch("lock");
    ++states[I].locks;
  }
  static void unlock() {
    if (states[I].watch) states[I].watch("unlock");
    ++states[I].unlocks;
  }
  static void set_palette_entry(int32_t index, int32_t red, int32_t green, int32_t blue) {
    states[I].palette_entries.push_back({index, red, green, blue});
  }
  static void wait_vblank() { ++states[I].vblank_waits; }
  static void set_title(const char* title) { states[I].titles.push_back(title ? title : ""); }
  static void present() { ++states[I].presents; }
  static void pump() { ++states[I].pumps; }

  // driver_name points into states[I].name, so a record must be rebuilt after that name is
  // assigned.
  static DisplayDriver record() {
    return {
        .driver_name = states[I].name.c_str(),
        .open_display = open,
        .close_display = close,
        .lock = lock,
        .unlock = unlock,
        .set_palette_entry = set_palette_entry,
        .wait_vblank = wait_vblank,
        .query_mouse = nullptr,
        .place_mouse = nullptr,
        .set_title = set_title,
        .move_window = nullptr,
        .list_modes = nullptr,
        .present_frame = present,
        .pump_input = pump,
    };
  }
};

// These keep the entries that install_fake_drivers clears, so give_present_frame can restore them.
void (*present_entries[FAKE_DRIVER_COUNT])();
void (*pump_entries[FAKE_DRIVER_COUNT])();

template <int... I>
void fill_records(std::integer_sequence<int, I...>) {
  ((records[I] = Fake<I>::record(), present_entries[I] = Fake<I>::present, pump_entries[I] = Fake<I>::pump), ...);
}

}  // namespace

DisplayDriver* fake_driver(int32_t i) { return &records[i]; }
FakeDriverState& fake_state(int32_t i) { return states[i]; }
std::vector<FakeOpen>& fake_opens() { return opens; }

void install_fake_drivers(int32_t count) {
  for (int32_t i = 0; i < FAKE_DRIVER_COUNT; ++i) {
    states[i] = FakeDriverState{};
    states[i].name = "Fake" + std::to_string(i);
  }
  // Runs after the names are set, so each driver_name points at the current string.
  fill_records(std::make_integer_sequence<int, FAKE_DRIVER_COUNT>{});
  // The threaded back-ends have no present_frame; the fakes behave like them unless a test adds it.
  for (auto& r : records) r.present_frame = r.pump_input = nullptr;
  // A count above FAKE_DRIVER_COUNT lists all four fakes, and a count of 0 leaves only the
  // terminating null.
  for (int32_t i = 0; i <= FAKE_DRIVER_COUNT; ++i) list[i] = i < count ? &records[i] : nullptr;
  opens.clear();
  set_display_driver_list(list);
  // A value set by an earlier test does not carry into the next one.
  set_test_env("ZVGFX", nullptr);
}

void give_present_frame(int32_t i) {
  records[i].present_frame = present_entries[i];
  records[i].pump_input = pump_entries[i];
}

void restore_driver_list() { set_display_driver_list(nullptr); }

void set_test_env(const char* name, const char* value) {
#ifdef _WIN32
  // On Windows, setting an empty value with _putenv_s removes the variable.
  _putenv_s(name, value ? value : "");
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

}  // namespace zv::test
