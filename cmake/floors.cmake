# The library's floors, lowest first: platform, runtime, gfx, input, display. Each is an
# object library that sees only the floors below it (tools/floor-includes.sh checks the
# includes); together they make the installed static zvgfx.
#
# zv_floor(<floor> [SOURCES <entry>...] [WIN32 <entry>...] [POSIX <entry>...] [WEB <entry>...]
#          [BELOW <floor>...])
# An entry is a source file or a folder, both relative to the floor's folder; a folder
# stands for the .cpp files directly in it (not its subfolders). SOURCES build everywhere,
# WIN32 only for Windows, WEB only for the browser (Emscripten), POSIX everywhere else. A
# folder not named here is not built.
function(zv_floor floor)
  cmake_parse_arguments(F "" "" "SOURCES;WIN32;POSIX;WEB;BELOW" ${ARGN})
  set(entries ${F_SOURCES})
  if(WIN32)
    list(APPEND entries ${F_WIN32})
  elseif(EMSCRIPTEN)
    list(APPEND entries ${F_WEB})
  else()
    list(APPEND entries ${F_POSIX})
  endif()
  set(sources "")
  foreach(entry ${entries})
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
    if(IS_DIRECTORY ${path})
      file(GLOB found CONFIGURE_DEPENDS ${path}/*.cpp)
      list(APPEND sources ${found})
    elseif(EXISTS ${path})
      list(APPEND sources ${path})
    else()
      message(FATAL_ERROR "${floor}: no source or folder ${entry}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  add_library(zv_${floor} OBJECT ${sources})
  # Headers are named from the top of the tree ("gfx/core/screen.h").
  target_include_directories(zv_${floor} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(zv_${floor} PUBLIC ${ZV_SYSTEM_LIBS})
  foreach(below ${F_BELOW})
    target_link_libraries(zv_${floor} PUBLIC zv_${below})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZV_FLOOR_OBJECTS $<TARGET_OBJECTS:zv_${floor}>)
endfunction()
