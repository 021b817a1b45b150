# The browser build's program and page: build/web/site/ holds everything a web server
# serves (the page, the program's .js/.wasm, the packed assets, the manifest, the icons
# and the service worker). tools/serve-web.sh serves it on localhost.

# The window front end's host: the browser page instead of the desktop.
get_target_property(cp_frontend_sources cp_frontend SOURCES)
list(FILTER cp_frontend_sources EXCLUDE REGEX "/frontend/sdl/sdl_host_desktop\\.cpp$")
set_property(TARGET cp_frontend PROPERTY SOURCES ${cp_frontend_sources} ${CMAKE_SOURCE_DIR}/web/sdl_host_web.cpp)

set(CP_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${CP_SITE_DIR})

set(CP_WEB_FONTS /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${CP_WEB_FONTS}/${f})
    message(FATAL_ERROR "${CP_WEB_FONTS}/${f} is missing (install fonts-dejavu-core)")
  endif()
endforeach()

add_executable(cakarpark_web ${CMAKE_SOURCE_DIR}/web/main.cpp)
target_link_libraries(cakarpark_web PRIVATE cp_app)
set_target_properties(cakarpark_web PROPERTIES OUTPUT_NAME cakarpark SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CP_SITE_DIR})
target_link_options(cakarpark_web PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['cakarpark_page_needs']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
  # The game's assets and its two fonts, packed into cakarpark.data.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CP_WEB_FONTS}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${CP_WEB_FONTS}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET cakarpark_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js
  ${CMAKE_SOURCE_DIR}/web/library.js)

# The page and what makes it an installable, offline-capable app.
set(CP_WEB_PAGE_FILES shell.html manifest.webmanifest sw.js)
set(site_files)
foreach(f IN LISTS CP_WEB_PAGE_FILES)
  set(out ${CP_SITE_DIR}/${f})
  if(f STREQUAL "shell.html")
    set(out ${CP_SITE_DIR}/index.html)
  endif()
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${f} ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${f} COMMENT "web page: ${f}")
  list(APPEND site_files ${out})
endforeach()
add_custom_target(web_page ALL DEPENDS ${site_files})

# The home-screen icons, drawn by the game's own icon code: the icon tool built for
# node, run at build time.
add_executable(simge_web ${CMAKE_SOURCE_DIR}/tools/simge.cpp)
target_include_directories(simge_web PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(simge_web PRIVATE cp_app)
set_target_properties(simge_web PROPERTIES SUFFIX ".js")
target_link_options(simge_web PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
set(CP_WEB_ICON_SIZES 192 512)
set(icon_files)
foreach(s IN LISTS CP_WEB_ICON_SIZES)
  list(APPEND icon_files ${CP_SITE_DIR}/icons/${s}x${s}/apps/cakarpark.png)
endforeach()
find_program(CP_NODE node REQUIRED)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CP_SITE_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${CP_NODE} $<TARGET_FILE:simge_web>
          ${CP_SITE_DIR}/icons cakarpark ${CP_WEB_ICON_SIZES}
  DEPENDS simge_web COMMENT "web page: home-screen icons")
add_custom_target(web_icons ALL DEPENDS ${icon_files})

# The download's size as a phone fetches it (gzip, as servers send it).
add_custom_command(TARGET cakarpark_web POST_BUILD
  COMMAND sh ${CMAKE_SOURCE_DIR}/web/download-size.sh ${CP_SITE_DIR}
  VERBATIM)
