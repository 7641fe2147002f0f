# The browser build: the same sources compiled with emscripten into one folder (page/ in the build
# folder) holding our index.html, index.js, index.wasm and index.data (the font and the level
# data, copied in at build time; nothing is fetched), with the manifest, icons and service worker
# that install the page and let it play offline. The top-level CMakeLists.txt includes this
# file in place of its native package look-ups when the toolchain is emscripten, and calls
# sushi_add_web_page() once the libraries exist.

# The folder where Debian installs Node.js packages: em++ runs acorn from it when it links.
set(SUSHI_NODE_PATH "/usr/share/nodejs" CACHE PATH "Folder holding the Node.js package acorn")
# Debian's header-only libraries. Each is reached through a folder of its own below the build
# folder: the host's include folder as a whole would put its libc headers before the toolchain's.
set(SUSHI_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where glm, nlohmann, fmt and stb are installed")
set(SUSHI_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    CACHE FILEPATH "The TrueType font packed into the page's data")

if(NOT EXISTS "${SUSHI_NODE_PATH}/acorn")
  message(FATAL_ERROR "No acorn in SUSHI_NODE_PATH (${SUSHI_NODE_PATH}): install node-acorn, "
                      "or point SUSHI_NODE_PATH at the folder `dpkg -L node-acorn` shows")
endif()

# Linking runs acorn through Node.js, whatever environment the build tool was started in.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${SUSHI_NODE_PATH}")

# Makes <library>/... includable from a folder that holds nothing else.
function(sushi_host_headers target folder)
  set(source "${SUSHI_HOST_INCLUDE_DIR}/${folder}")
  if(NOT IS_DIRECTORY "${source}")
    message(FATAL_ERROR "${source} is missing: install the Debian package of ${target}")
  endif()
  set(root "${CMAKE_BINARY_DIR}/host-include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${source}" "${root}/${folder}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${root}")
endfunction()

sushi_host_headers(glm::glm glm)
sushi_host_headers(nlohmann_json::nlohmann_json nlohmann)
sushi_host_headers(fmt::fmt fmt)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
if(NOT EXISTS "${SUSHI_HOST_INCLUDE_DIR}/stb/stb_truetype.h")
  message(FATAL_ERROR "${SUSHI_HOST_INCLUDE_DIR}/stb is missing: install libstb-dev")
endif()
if(NOT EXISTS "${SUSHI_WEB_FONT}")
  message(FATAL_ERROR "The font ${SUSHI_WEB_FONT} is missing: install fonts-dejavu-core, "
                      "or set SUSHI_WEB_FONT to another TrueType font")
endif()

# Without -fexceptions the first throw aborts the page. The experimental coroutine header is all
# this toolchain has, and it says so on every co_await.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The page: the game's libraries, the renderer against WebGL2, and the browser's entry point.
function(sushi_add_web_page)
  file(GLOB_RECURSE render_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/*.cpp)
  # The browser has no GLFW window: the page's canvas takes its place.
  list(FILTER render_sources EXCLUDE REGEX "/window[^/]*\\.cpp$")
  add_library(render STATIC ${render_sources})
  target_link_libraries(render PUBLIC platform)
  target_include_directories(render SYSTEM PRIVATE "${SUSHI_HOST_INCLUDE_DIR}/stb")

  set(page "${CMAKE_BINARY_DIR}/page")
  add_executable(sushi_web ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
  target_link_libraries(sushi_web PRIVATE app render)
  target_compile_definitions(sushi_web PRIVATE SUSHI_WEB_FONT_FILE="/fonts/game.ttf")
  set_target_properties(sushi_web PROPERTIES
    OUTPUT_NAME index
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${page}"
    LINK_DEPENDS "${SUSHI_WEB_FONT}")
  target_link_options(sushi_web PRIVATE
    -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # The sounds: emscripten's OpenAL over Web Audio.
    -lopenal
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap']"
    "SHELL:--preload-file ${SUSHI_WEB_FONT}@/fonts/game.ttf"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")

  # The page itself is ours, not emscripten's generated one.
  add_custom_command(
    OUTPUT "${page}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html"
            "${page}/index.html"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
  # The level beside the page as well, where a reload (F9) fetches it from the server.
  add_custom_command(
    OUTPUT "${page}/assets/level.json"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/assets/level.json"
            "${page}/assets/level.json"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/level.json")
  add_custom_target(web_page ALL DEPENDS "${page}/index.html" "${page}/assets/level.json")
  add_dependencies(sushi_web web_page)
  sushi_add_web_offline("${page}")
endfunction()

# What installs the page and plays it offline: the web app manifest, the icons (drawn by a script
# of ours at build time), and the service worker, stamped with the build's identity once every
# other file of the page is there.
function(sushi_add_web_offline page)
  find_program(SUSHI_NODE_EXECUTABLE NAMES node nodejs)
  if(NOT SUSHI_NODE_EXECUTABLE)
    message(FATAL_ERROR "No Node.js found on PATH: the page's icons are drawn with it")
  endif()
  set(icons "${page}/icon-192.png" "${page}/icon-512.png" "${page}/icon-maskable-512.png")
  add_custom_command(
    OUTPUT ${icons}
    COMMAND "${SUSHI_NODE_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs" "${page}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/make-icons.mjs")
  add_custom_command(
    OUTPUT "${page}/manifest.json"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/manifest.json"
            "${page}/manifest.json"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.json")
  add_custom_command(
    OUTPUT "${page}/sw.js"
    COMMAND ${CMAKE_COMMAND} "-DPAGE=${page}" "-DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js"
            -P "${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake"
    DEPENDS sushi_web "${page}/index.html" "${page}/manifest.json" ${icons}
            "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/stamp_worker.cmake")
  add_custom_target(web_offline ALL DEPENDS "${page}/sw.js")
endfunction()
