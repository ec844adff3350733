# Writes the service worker into the site: the list of the site's files and a version that changes
# with any of them, so that browsers replace their offline copy after each upload of a new site.
# The price list is left out of both, since the worker fetches it from the network first.
# cmake -DSITE=<site folder> -DTEMPLATE=<sw.js> -P service_worker.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js Tessaroquint.DAT)
list(SORT files)
# The board data reader is cached when the page first asks for it, not with the rest: a customer
# who never chooses files never downloads it.
set(lazy tessaroquint-board.js tessaroquint-board.wasm)
set(hashes "")
set(SITE_FILES "")
foreach(name IN LISTS files)
    if(IS_DIRECTORY ${SITE}/${name})
        continue()
    endif()
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
    if(name IN_LIST lazy)
        if(SITE_LAZY_FILES)
            string(APPEND SITE_LAZY_FILES ", ")
        endif()
        string(APPEND SITE_LAZY_FILES "\"${name}\"")
        continue()
    endif()
    if(SITE_FILES)
        string(APPEND SITE_FILES ", ")
    endif()
    string(APPEND SITE_FILES "\"${name}\"")
endforeach()
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
# Unchanged files keep their time stamp.
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
