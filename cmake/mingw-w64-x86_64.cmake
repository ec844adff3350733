# Cross build for 64-bit Windows with Debian's MinGW-w64; tests and build-time tools run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Header-only packages (nlohmann-json) are found among the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# A Wine prefix of the build's own, made at the first run, so that a build starts from nothing and
# leaves the user's ~/.wine alone; Wine's diagnostics would mix with the programs' messages.
# wine-run starts a program again when Wine ends before it has run.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
    ${CMAKE_CURRENT_LIST_DIR}/wine-run)
# A folder of programs that runs without an installer: no MinGW runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cross)
