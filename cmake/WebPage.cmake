# The browser build's program: tallowby.html (the page, from app/web/shell.html), tallowby.js,
# tallowby.wasm and tallowby.data (the content folder, packed, mounted at /content).
add_executable(tallowby ${TALLOWBY_SOURCE_ROOT}/app/WebMain.cpp)
target_link_libraries(tallowby PRIVATE tallowby_app)
set_target_properties(tallowby PROPERTIES SUFFIX ".html")
set(web_shell ${TALLOWBY_SOURCE_ROOT}/app/web/shell.html)
target_link_options(tallowby PRIVATE
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=134217728"
  "SHELL:-s FETCH=1"
  "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s EXIT_RUNTIME=0"
  # (Debian's Emscripten cannot run its HTML minifier; the page is small anyway.)
  "SHELL:-s MINIFY_HTML=0"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_tallowby_start','_tallowby_page_state','_tallowby_control_rect','_tallowby_persistent_folder_stored','_htons','_ntohs']"
  -lidbfs.js
  "SHELL:--js-library ${TALLOWBY_SOURCE_ROOT}/app/web/page_library.js"
  "SHELL:--shell-file ${web_shell}"
  "SHELL:--preload-file ${TALLOWBY_CONTENT_DIR}@/content"
  # The screen texts' font, where the desktop finds it (Debian's fonts-dejavu-core).
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set_property(TARGET tallowby APPEND PROPERTY LINK_DEPENDS ${web_shell} ${TALLOWBY_SOURCE_ROOT}/app/web/page_library.js)
# The packed content follows the content folder.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${TALLOWBY_CONTENT_DIR}/*)
set_property(TARGET tallowby APPEND PROPERTY LINK_DEPENDS ${web_content})
