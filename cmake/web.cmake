# The browser build (emcmake): one thread, sleeps that hand control back to the page
# (asyncify), memory that grows, and exit handlers that run so the page learns the exit code.
add_link_options(-sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
# 128-bit vectors: every browser of today has them, and the blitters have a set for them.
add_compile_options(-msimd128)

# Every program gets a page beside it in the build folder: <page>.html runs <target>.js with
# default_args as its command line unless the address gives other arguments (?args=...).
# note is a line the page shows under the program.
set(ZV_WEB_SOURCE ${CMAKE_SOURCE_DIR}/platform/web/page)
foreach(file page.js page.css)
  configure_file(${ZV_WEB_SOURCE}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

function(zv_web_page page target default_args note)
  set(PAGE_SCRIPT_TAG "")
  if(TARGET ${target})
    get_target_property(folder ${target} BINARY_DIR)
    file(RELATIVE_PATH script_dir ${CMAKE_BINARY_DIR} ${folder})
    set(script ${target}.js)
    if(script_dir)
      set(script ${script_dir}/${target}.js)
    endif()
    set(PAGE_SCRIPT_TAG "<script src=\"${script}\"></script>")
  endif()
  set(PAGE_TITLE ${page})
  set(PAGE_ARGS ${default_args})
  set(PAGE_NOTE ${note})
  configure_file(${ZV_WEB_SOURCE}/program.html.in ${CMAKE_BINARY_DIR}/${page}.html @ONLY)
  set_property(GLOBAL APPEND PROPERTY ZV_WEB_PAGES ${page})
endfunction()

# index.html: a link to every page, and the saver's other command lines.
function(zv_web_index)
  get_property(pages GLOBAL PROPERTY ZV_WEB_PAGES)
  set(PAGE_LINKS "")
  foreach(page ${pages})
    string(APPEND PAGE_LINKS "<li><a href=\"${page}.html\">${page}</a></li>\n")
    if(page STREQUAL "morv")
      string(APPEND PAGE_LINKS "<li><a href=\"morv.html?args=/c\">morv /c</a></li>\n"
                               "<li><a href=\"morv.html?args=\">morv</a> (ohne Argument)</li>\n")
    endif()
  endforeach()
  configure_file(${ZV_WEB_SOURCE}/index.html.in ${CMAKE_BINARY_DIR}/index.html @ONLY)
endfunction()
