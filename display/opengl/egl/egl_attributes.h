// The pixel format request in EGL's terms: lists for eglChooseConfig, for window surfaces
// with a desktop OpenGL context.
#pragma once

#include <cstdint>

#include "display/opengl/opengl_rules.h"

namespace zv {

// Room for the fixed window requirements and every pair either request can hold.
constexpr int32_t EGL_ATTRIBUTE_CAPACITY = 64;

// The attribute list translated pair by pair. A window surface is always double
// buffered, and EGL has no accumulation buffers: those pairs have no EGL name. Full
// acceleration becomes "no caveat".
void egl_attributes_from_list(const int32_t* list, int32_t out[EGL_ATTRIBUTE_CAPACITY]);

// The platform chooser's request: the description's nonzero sizes as minimums, or with
// `minimal` only an RGB window, which any EGL with desktop OpenGL offers.
void egl_attributes_from_description(const PixelFormatDescription& description, bool minimal,
                                     int32_t out[EGL_ATTRIBUTE_CAPACITY]);

}  // namespace zv
