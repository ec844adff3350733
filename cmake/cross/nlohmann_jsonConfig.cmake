# nlohmann-json for a cross build: the host's header-only package, without putting the host's
# /usr/include (and its C library headers) on the target compiler's path.
if(NOT TARGET nlohmann_json::nlohmann_json)
    set(_nlohmann_include ${CMAKE_BINARY_DIR}/cross-include)
    file(MAKE_DIRECTORY ${_nlohmann_include})
    file(CREATE_LINK /usr/include/nlohmann ${_nlohmann_include}/nlohmann SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${_nlohmann_include})
endif()
