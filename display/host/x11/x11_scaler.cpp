/*
 * Enlarges the picture inside the X server: scaler_create makes a picture-sized pixmap plus RENDER
 * pictures for it and the window, set to read the pixmap scale times larger with nearest sampling;
 * scaler_show composites each changed area into the window, and scaler_destroy frees what create
 * made.
 */
#include "display/host/x11/x11_scaler.h"

#include "display/host/x11/x11_host.h"

namespace zv {

bool scaler_create(X11Scaler* s, Display* d, Visual* visual, int depth, Window target, int32_t width, int32_t height,
                   int32_t scale) {
  *s = X11Scaler{};
  int event_base = 0, error_base = 0;
  // A scale below 2, an empty size or a server without RENDER returns false with the scaler left
  // zeroed.
  if (scale < 2 || width <= 0 || height <= 0 || !XRenderQueryExtension(d, &event_base, &error_base)) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(d, visual);
  if (!format) return false;
  x11_take_error();
  s->pixmap = XCreatePixmap(d, target, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            static_cast<unsigned>(depth));
  s->source = XRenderCreatePicture(d, s->pixmap, format, 0, nullptr);
  s->target = XRenderCreatePicture(d, target, format, 0, nullptr);
  // The transform takes window coordinates to picture coordinates.
  const XFixed one = XDoubleToFixed(1.0), shrink = XDoubleToFixed(1.0 / scale);
  // Each window pixel reads the picture at a scale-th of its position: at scale 3, window column 7
  // (centre 7.5) falls on 2.5, picture column 2.
  XTransform transform{{{shrink, 0, 0}, {0, shrink, 0}, {0, 0, one}}};
  XRenderSetPictureTransform(d, s->source, &transform);
  XRenderSetPictureFilter(d, s->source, FilterNearest, nullptr, 0);
  XSync(d, False);
  s->scale = scale;
  // Errors of the calls above arrive only after XSync; any one frees what was made and reports
  // failure.
  if (x11_take_error() == 0) return true;
  scaler_destroy(s, d);
  return false;
}

void scaler_destroy(X11Scaler* s, Display* d) {
  if (s->target) XRenderFreePicture(d, s->target);
  if (s->source) XRenderFreePicture(d, s->source);
  if (s->pixmap) XFreePixmap(d, s->pixmap);
  *s = X11Scaler{};
}

void scaler_show(const X11Scaler& s, Display* d, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!s.source || width <= 0 || height <= 0) return;
  const int32_t k = s.scale;
  // The transform acts on the source, so both offsets are in window pixels: area 10,5 of 4x2 at
  // scale 2 fills 8x4 window pixels at 20,10.
  XRenderComposite(d, PictOpSrc, s.source, None, s.target, x * k, y * k, 0, 0, x * k, y * k,
                   static_cast<unsigned>(width * k), static_cast<unsigned>(height * k));
}

}  // namespace zv
