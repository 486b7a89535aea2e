# The browser build's libraries: SDL2, Bullet and SQLite built for WebAssembly by scripts/setup-web,
# the header-only libraries linked into the same folder, and Emscripten's own WebGL 2, fetch and
# file-system libraries. The imported targets carry the desktop build's names, so the modules'
# lists read the same for both builds.
set(TALLOWBY_WEB_PREFIX "$ENV{HOME}/.cache/tallowby-web/wasm" CACHE PATH "Where scripts/setup-web put the WebAssembly libraries")
if(DEFINED ENV{TALLOWBY_WEB_CACHE})
  set(TALLOWBY_WEB_PREFIX "$ENV{TALLOWBY_WEB_CACHE}/wasm" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${TALLOWBY_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${TALLOWBY_WEB_PREFIX}/lib/libsqlite3.a"
   OR NOT EXISTS "${TALLOWBY_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "The WebAssembly libraries are missing from ${TALLOWBY_WEB_PREFIX}: run scripts/setup-web")
endif()

# The game throws and catches (broken content is refused by exceptions), so the whole build keeps
# C++ exceptions, as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Sequences hand over from one coroutine to the next (symmetric transfer), which WebAssembly does
# with tail calls (every current browser has them).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)
# The stb implementations compiled for the page (engine/render/StbWeb.cpp) are third-party code.
set_source_files_properties(${TALLOWBY_SOURCE_ROOT}/engine/render/StbWeb.cpp PROPERTIES COMPILE_OPTIONS "-w")
add_link_options(-mtail-call)

function(tallowby_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
  if(ARG_OPTIONS)
    target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  endif()
endfunction()

set(web_inc "${TALLOWBY_WEB_PREFIX}/include")
set(web_lib "${TALLOWBY_WEB_PREFIX}/lib")
tallowby_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
tallowby_web_target(glm::glm INCLUDES ${web_inc})
tallowby_web_target(SDL2::SDL2 INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2.a)
tallowby_web_target(SQLite::SQLite3 INCLUDES ${web_inc} LIBS ${web_lib}/libsqlite3.a)
tallowby_web_target(PkgConfig::STB INCLUDES ${web_inc}/stb)
tallowby_web_target(OpenGL::GL OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
tallowby_web_target(OpenGL::EGL)
# The browser's fetch stands in for curl; there is no video decoder or model importer library.
tallowby_web_target(CURL::libcurl OPTIONS "SHELL:-s FETCH=1")
tallowby_web_target(PkgConfig::AV)
tallowby_web_target(PkgConfig::ASSIMP)
tallowby_web_target(Threads::Threads)
set(BULLET_ROOT_DIR "${TALLOWBY_WEB_PREFIX}")
set(BULLET_INCLUDE_DIRS "${web_inc}/bullet")
set(BULLET_DEFINITIONS "")
set(BULLET_LIBRARIES ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
set(TALLOWBY_TESTS OFF)
set(TALLOWBY_BENCH OFF)
