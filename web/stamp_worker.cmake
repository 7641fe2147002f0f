# Writes the page's service worker (sw.js) from its template with the build's identity: a hash of
# every other file of the page, so that any change to the page, the game's code or its data gives
# a worker of its own and a cache of its own. Run as a script:
#   cmake -DPAGE=<page folder> -DTEMPLATE=<web/sw.js> -P stamp_worker.cmake
foreach(required PAGE TEMPLATE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "stamp_worker.cmake needs -D${required}=...")
  endif()
endforeach()

set(page_files index.html index.js index.wasm index.data manifest.json icon-192.png icon-512.png
               icon-maskable-512.png)
set(hashes "")
foreach(name IN LISTS page_files)
  if(NOT EXISTS "${PAGE}/${name}")
    message(FATAL_ERROR "The page has no ${name} in ${PAGE}: the service worker would miss it")
  endif()
  file(SHA256 "${PAGE}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 identity "${hashes}")
string(SUBSTRING "${identity}" 0 16 SUSHI_BUILD)
configure_file("${TEMPLATE}" "${PAGE}/sw.js" @ONLY)
file(TOUCH "${PAGE}/sw.js")  # newer than what it was made from, even when unchanged
