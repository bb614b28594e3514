/*
 * Turns the shared pixel-format request into an EGL attribute list that ends with EGL_NONE. The
 * request is either a WGL-named list of name/value pairs ended by a zero name, or a format
 * description. Both start with the same window, desktop OpenGL and RGB requirements. A Writer
 * appends pairs to the caller's array.
 */
#include "display/opengl/egl/egl_attributes.h"

#include <EGL/egl.h>

namespace zv {

namespace {

// n is the next free slot; end writes the terminator at n without moving it, and nothing here
// checks n against EGL_ATTRIBUTE_CAPACITY.
struct Writer {
  int32_t* out;
  int32_t n = 0;
  void pair(int32_t name, int32_t value) {
    out[n++] = name;
    out[n++] = value;
  }
  void window_requirements() {
    pair(EGL_SURFACE_TYPE, EGL_WINDOW_BIT);
    pair(EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT);
    pair(EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER);
  }
  void end() { out[n] = EGL_NONE; }
};

// The EGL name for a WGL name whose value carries over as it is; 0 for none.
int32_t same_value_name(int32_t name) {
  switch (name) {
    case WGL_RED_BITS_ARB: return EGL_RED_SIZE;
    case WGL_GREEN_BITS_ARB: return EGL_GREEN_SIZE;
    case WGL_BLUE_BITS_ARB: return EGL_BLUE_SIZE;
    case WGL_ALPHA_BITS_ARB: return EGL_ALPHA_SIZE;
    case WGL_DEPTH_BITS_ARB: return EGL_DEPTH_SIZE;
    case WGL_STENCIL_BITS_ARB: return EGL_STENCIL_SIZE;
    case WGL_SAMPLE_BUFFERS_ARB: return EGL_SAMPLE_BUFFERS;
    case WGL_SAMPLES_ARB: return EGL_SAMPLES;
    default: return 0;
  }
}

}  // namespace

void egl_attributes_from_list(const int32_t* list, int32_t out[EGL_ATTRIBUTE_CAPACITY]) {
  Writer w{out};
  w.window_requirements();
  // Stops at a zero name, or when no whole pair fits within OPENGL_ATTRIBUTE_CAPACITY. Names with
  // no EGL counterpart are skipped.
  for (int32_t i = 0; i + 1 < OPENGL_ATTRIBUTE_CAPACITY && list[i] != 0; i += 2) {
    const int32_t name = list[i];
    const int32_t value = list[i + 1];
    if (name == WGL_ACCELERATION_ARB) {
      // Every acceleration value other than full gives EGL_DONT_CARE, so such a request leaves
      // caveated configurations eligible.
      w.pair(EGL_CONFIG_CAVEAT, value == WGL_FULL_ACCELERATION_ARB ? EGL_NONE : EGL_DONT_CARE);
    } else if (int32_t egl_name = same_value_name(name)) {
      w.pair(egl_name, value);
    }
  }
  w.end();
}

void egl_attributes_from_description(const PixelFormatDescription& d, bool minimal,
                                     int32_t out[EGL_ATTRIBUTE_CAPACITY]) {
  Writer w{out};
  w.window_requirements();
  if (!minimal) {
    const struct {
      int32_t name;
      uint8_t value;
    } sizes[] = {
        {EGL_RED_SIZE, d.red_bits},     {EGL_GREEN_SIZE, d.green_bits},     {EGL_BLUE_SIZE, d.blue_bits},
        {EGL_ALPHA_SIZE, d.alpha_bits}, {EGL_DEPTH_SIZE, d.depth_bits},     {EGL_STENCIL_SIZE, d.stencil_bits},
    };
    for (const auto& s : sizes) {
      // Zero sizes stay out so EGL's defaults apply; depth_bits 24 with stencil_bits 0 adds only
      // EGL_DEPTH_SIZE 24.
      if (s.value != 0) w.pair(s.name, s.value);
    }
  }
  w.end();
}

}  // namespace zv
