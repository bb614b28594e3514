# The Wayland back-end's pieces, native Linux builds only: protocol code made by
# wayland-scanner from the XML of each protocol (Debian's wayland-protocols, or the tree's
# own copy of those Debian lacks), wayland-client and xkbcommon. Without them the build
# goes on without Wayland.
if(WIN32 OR CMAKE_CROSSCOMPILING)
  return()
endif()
find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(ZV_WAYLAND IMPORTED_TARGET wayland-client xkbcommon)
  pkg_get_variable(ZV_WAYLAND_SCANNER wayland-scanner wayland_scanner)
  pkg_get_variable(ZV_WAYLAND_PROTOCOLS wayland-protocols pkgdatadir)
endif()
if(NOT ZV_WAYLAND_FOUND OR NOT ZV_WAYLAND_SCANNER OR NOT ZV_WAYLAND_PROTOCOLS)
  message(STATUS "Wayland: not built (needs libwayland-dev, wayland-protocols, libxkbcommon-dev)")
  return()
endif()

set(ZV_PROTOCOL_DIR ${CMAKE_BINARY_DIR}/wayland-protocols)
file(MAKE_DIRECTORY ${ZV_PROTOCOL_DIR})

# zv_wayland_protocols(<target> <xml>...): generates each protocol's client header
# (<name>-client-protocol.h, found from the target) and code, and adds the code to target.
function(zv_wayland_protocols target)
  set(outputs "")
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    set(header ${ZV_PROTOCOL_DIR}/${name}-client-protocol.h)
    set(code ${ZV_PROTOCOL_DIR}/${name}-protocol.c)
    add_custom_command(OUTPUT ${header} COMMAND ${ZV_WAYLAND_SCANNER} client-header ${xml} ${header}
                       DEPENDS ${xml} VERBATIM)
    add_custom_command(OUTPUT ${code} COMMAND ${ZV_WAYLAND_SCANNER} private-code ${xml} ${code}
                       DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${header} ${code})
    list(APPEND outputs ${header} ${code})
  endforeach()
  # A target made in another folder (the display floor's) gets the outputs of these
  # commands only through a target of this folder that depends on them.
  add_custom_target(${target}_protocols DEPENDS ${outputs})
  add_dependencies(${target} ${target}_protocols)
  target_include_directories(${target} PRIVATE ${ZV_PROTOCOL_DIR})
endfunction()

set(ZV_OWN_PROTOCOLS ${CMAKE_SOURCE_DIR}/display/wayland/protocols)
set(ZV_WL_XDG_SHELL ${ZV_WAYLAND_PROTOCOLS}/stable/xdg-shell/xdg-shell.xml)
set(ZV_WL_XDG_OUTPUT ${ZV_WAYLAND_PROTOCOLS}/unstable/xdg-output/xdg-output-unstable-v1.xml)
set(ZV_WL_XDG_DECORATION ${ZV_WAYLAND_PROTOCOLS}/unstable/xdg-decoration/xdg-decoration-unstable-v1.xml)
set(ZV_WL_IDLE_INHIBIT ${ZV_WAYLAND_PROTOCOLS}/unstable/idle-inhibit/idle-inhibit-unstable-v1.xml)
set(ZV_WL_LAYER_SHELL ${ZV_OWN_PROTOCOLS}/wlr-layer-shell-unstable-v1.xml)
set(ZV_WL_VIRTUAL_POINTER ${ZV_OWN_PROTOCOLS}/wlr-virtual-pointer-unstable-v1.xml)
set(ZV_WL_VIRTUAL_KEYBOARD ${ZV_OWN_PROTOCOLS}/virtual-keyboard-unstable-v1.xml)

# The protocols' code is generated here, in an object library of its own (a generated
# file belongs to a target of the folder that makes it); the back-end's sources join the
# display floor, and both join the library. zv_wayland gives tests and tools its headers.
add_library(zv_wayland_protocols OBJECT)
zv_wayland_protocols(zv_wayland_protocols ${ZV_WL_XDG_SHELL} ${ZV_WL_XDG_OUTPUT} ${ZV_WL_XDG_DECORATION}
                     ${ZV_WL_IDLE_INHIBIT} ${ZV_WL_LAYER_SHELL})
target_include_directories(zv_wayland_protocols PRIVATE ${ZV_WAYLAND_INCLUDE_DIRS})
file(GLOB ZV_WAYLAND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/display/wayland/*.cpp)
target_sources(zv_display PRIVATE ${ZV_WAYLAND_SOURCES})
target_include_directories(zv_display PRIVATE ${ZV_PROTOCOL_DIR} ${ZV_WAYLAND_INCLUDE_DIRS})
target_compile_definitions(zv_display PRIVATE ZV_WAYLAND=1)
add_dependencies(zv_display zv_wayland_protocols)

# OpenGL screens on the compositor through EGL (libEGL is loaded when a screen opens),
# where the headers and wayland-egl are here; else GLX over XWayland serves them.
pkg_check_modules(ZV_WAYLAND_EGL wayland-egl)
pkg_check_modules(ZV_EGL_HEADERS egl)
if(ZV_WAYLAND_EGL_FOUND AND ZV_EGL_HEADERS_FOUND)
  file(GLOB ZV_EGL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/display/opengl/egl/*.cpp)
  target_sources(zv_display PRIVATE ${ZV_EGL_SOURCES})
  target_include_directories(zv_display PRIVATE ${ZV_WAYLAND_EGL_INCLUDE_DIRS} ${ZV_EGL_HEADERS_INCLUDE_DIRS})
  target_compile_definitions(zv_display PRIVATE ZV_WAYLAND_EGL=1)
  target_link_libraries(zvgfx PUBLIC ${ZV_WAYLAND_EGL_LINK_LIBRARIES})
else()
  message(STATUS "Wayland: OpenGL through EGL not built (needs libegl-dev and libwayland-dev's wayland-egl)")
endif()
target_sources(zvgfx PRIVATE $<TARGET_OBJECTS:zv_wayland_protocols>)
# Full paths, so that the installed package needs no module of ours to find them.
target_link_libraries(zvgfx PUBLIC ${ZV_WAYLAND_LINK_LIBRARIES})
set(ZV_PC_WAYLAND "wayland-client xkbcommon")
if(ZV_WAYLAND_EGL_FOUND AND ZV_EGL_HEADERS_FOUND)
  string(APPEND ZV_PC_WAYLAND " wayland-egl")
endif()
add_library(zv_wayland INTERFACE)
target_link_libraries(zv_wayland INTERFACE zvgfx PkgConfig::ZV_WAYLAND)

# Test input for a compositor: a virtual pointer and keyboard driven from standard input.
add_executable(wayland-inject ${CMAKE_SOURCE_DIR}/tools/wayland-inject/main.cpp)
zv_wayland_protocols(wayland-inject ${ZV_WL_VIRTUAL_POINTER} ${ZV_WL_VIRTUAL_KEYBOARD})
target_link_libraries(wayland-inject PRIVATE PkgConfig::ZV_WAYLAND)
