# The web build's libraries: those tools/build-web-deps.sh made with emcc from Debian's
# source packages, as the targets the desktop build's find_package calls give.
set(CP_WEB_CACHE "$ENV{HOME}/.cache/cakarpark-web" CACHE PATH
  "Where tools/build-web-deps.sh left the web build's libraries (its CP_WEB_CACHE)")
set(CP_WEB_DEPS_FILE "${CP_WEB_CACHE}/web-deps.cmake")
if(NOT EXISTS "${CP_WEB_DEPS_FILE}")
  message(FATAL_ERROR "No web libraries in ${CP_WEB_CACHE}: run tools/build-web-deps.sh first "
    "(or point CP_WEB_CACHE at its folder)")
endif()
include("${CP_WEB_DEPS_FILE}")

# The game throws and catches (bad files, a refused store): the browser's own wasm
# exceptions, cheaper than emulating them in JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The browser build's compiler (clang 14) says what g++ does not: that the coroutine
# support it finds is the experimental one (web/compat/coroutine brings it in on
# purpose), that a routine which starts itself again calls itself (it does not: the new
# routine runs later), and that a field kept for the saved scene's layout is unused.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-infinite-recursion -Wno-unused-private-field)
# Standard headers the browser's C++ library has under other names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# cp_web_library(<target> <prefix variable> INCLUDE <dirs...> LIBS <archives...>)
function(cp_web_library target prefix_var)
  cmake_parse_arguments(W "" "" "INCLUDE;LIBS" ${ARGN})
  set(prefix "${${prefix_var}}")
  if(NOT prefix OR NOT EXISTS "${prefix}")
    message(FATAL_ERROR "${target}: ${prefix_var} (${prefix}) is missing: run tools/build-web-deps.sh")
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs)
  foreach(i IN LISTS W_INCLUDE)
    list(APPEND incs "${prefix}/${i}")
  endforeach()
  set(libs)
  foreach(l IN LISTS W_LIBS)
    if(NOT EXISTS "${prefix}/lib/${l}")
      message(FATAL_ERROR "${target}: ${prefix}/lib/${l} is missing: run tools/build-web-deps.sh")
    endif()
    list(APPEND libs "${prefix}/lib/${l}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

cp_web_library(SDL2::SDL2 CP_WEB_LIBSDL2 INCLUDE include/SDL2 LIBS libSDL2.a)
cp_web_library(Freetype::Freetype CP_WEB_FREETYPE INCLUDE include/freetype2 LIBS libfreetype.a)
cp_web_library(SQLite::SQLite3 CP_WEB_SQLITE3 INCLUDE include LIBS libsqlite3.a)
cp_web_library(OpenSSL::Crypto CP_WEB_OPENSSL INCLUDE include LIBS libcrypto.a)
cp_web_library(pugixml::pugixml CP_WEB_PUGIXML INCLUDE include LIBS libpugixml.a)
cp_web_library(PkgConfig::BULLET CP_WEB_BULLET INCLUDE include/bullet
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)

# Header-only libraries: the system's headers, each folder on its own.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CP_WEB_HEADERS}")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CP_WEB_HEADERS}")
# WebGL 2 is the browser's; the renderer's names come from the core header.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CP_WEB_GLCORE}"
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# One thread: the page's.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
