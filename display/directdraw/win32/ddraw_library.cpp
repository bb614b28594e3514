// Loading "ddraw.dll" and "dinput.dll" and their creation functions by name.
#include "display/directdraw/win32/ddraw_library.h"

#include "display/directdraw/win32/ddraw_state.h"

namespace zv {

namespace {

// When set, every load takes its creation functions from this table instead of the system
// libraries; the table is not copied, so it must stay alive while loads can happen.
const DdrawLibraryFunctions* replacement = nullptr;

// A null function leaves the typed slot null.
template <class F>
void take(F* slot, void* function) {
  *slot = reinterpret_cast<F>(function);
}

// A name the library lacks gives null, which leaves its slot null rather than failing the load.
void* symbol(HMODULE library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(library, name));
}

}  // namespace

// Null goes back to loading the real libraries.
void ddraw_replace_libraries(const DdrawLibraryFunctions* functions) { replacement = functions; }

bool ddraw_load_libraries(DdrawFunctions* f) {
  *f = DdrawFunctions{};
  // The test path loads nothing and leaves the module handles in ddraw untouched.
  if (replacement) {
    take(&f->direct_draw_create, replacement->direct_draw_create);
    take(&f->direct_draw_enumerate_ex, replacement->direct_draw_enumerate_ex);
    take(&f->direct_input_create, replacement->direct_input_create);
    return true;
  }
  ddraw.ddraw_library = LoadLibraryA("ddraw.dll");
  ddraw.dinput_library = LoadLibraryA("dinput.dll");
  // Either library missing fails the whole load; a handle that did load stays in ddraw for
  // ddraw_free_libraries.
  if (!ddraw.ddraw_library || !ddraw.dinput_library) return false;
  take(&f->direct_draw_create, symbol(ddraw.ddraw_library, "DirectDrawCreate"));
  take(&f->direct_draw_enumerate_ex, symbol(ddraw.ddraw_library, "DirectDrawEnumerateExA"));
  take(&f->direct_input_create, symbol(ddraw.dinput_library, "DirectInputCreateA"));
  return true;
}

void ddraw_free_libraries() {
  if (ddraw.ddraw_library) FreeLibrary(ddraw.ddraw_library);
  if (ddraw.dinput_library) FreeLibrary(ddraw.dinput_library);
  ddraw.ddraw_library = nullptr;
  ddraw.dinput_library = nullptr;
}

// The module belongs to the caller, not to ddraw, and the caller frees it; it stays null on the
// test path or when loading fails.
DirectDrawCreateFn ddraw_load_create_function(HMODULE* library) {
  *library = nullptr;
  DirectDrawCreateFn create = nullptr;
  if (replacement) {
    take(&create, replacement->direct_draw_create);
    return create;
  }
  *library = LoadLibraryA("ddraw.dll");
  if (*library) take(&create, symbol(*library, "DirectDrawCreate"));
  return create;
}

IDirectDraw2* ddraw_create_object(DirectDrawCreateFn create, GUID* device) {
  if (!create) return nullptr;
  IDirectDraw* first = nullptr;
  if (create(device, &first, nullptr) != DD_OK || !first) return nullptr;
  IDirectDraw2* object = nullptr;
  // The first interface is released whether or not the query succeeded; the IDirectDraw2 holds its
  // own reference.
  if (first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&object)) != DD_OK) object = nullptr;
  first->Release();
  return object;
}

}  // namespace zv
