# One folder is one target, made of the folder's own sources.

# Library headers that nearly every file includes are compiled once and shared.
function(vendarilo_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;USES")
    set(source "${PROJECT_BINARY_DIR}/generated/${name}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(${name} OBJECT "${source}")
    target_link_libraries(${name} PRIVATE ${arg_USES})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(VENDARILO_COMMON_HEADERS
    <algorithm> <chrono> <condition_variable> <filesystem> <functional> <future> <list> <map> <mutex> <optional>
    <set> <string> <thread> <variant> <vector> <fmt/format.h> <nlohmann/json.hpp> <tl/expected.hpp>)
vendarilo_precompiled(common_headers HEADERS ${VENDARILO_COMMON_HEADERS} USES fmt::fmt)

# vendarilo_layer(library|program <its folder, or a program's main.cpp> name USES <passed on> PRIVATELY <the rest>)
#
# Records what the files may include, for scripts/check-layers; vendarilo_write_layers() writes it down. Nothing
# includes a program's files.
function(vendarilo_layer kind sources name)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "USES;PRIVATELY")
    file(RELATIVE_PATH sources "${PROJECT_SOURCE_DIR}" "${sources}")
    list(JOIN arg_USES " " uses)
    list(JOIN arg_PRIVATELY " " privately)
    set_property(GLOBAL APPEND PROPERTY vendarilo_layers "${kind} ${sources} ${name} ${uses} | ${privately}")
endfunction()

# One line a library or program: which it is, its sources, its name, what it passes on, a bar, what it uses privately.
function(vendarilo_write_layers)
    get_property(layers GLOBAL PROPERTY vendarilo_layers)
    list(JOIN layers "\n" content)
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/layers.txt" CONTENT "${content}\n")
endfunction()

function(vendarilo_folder_sources variable)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.hpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# vendarilo_library(name USES <seen by its users> PRIVATELY <the rest> [HEADERS <precompiled headers> | NONE])
#
# Sources under src/ are included as "base/text.hpp", the others from the root, as "standins/service/service.hpp".
function(vendarilo_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADERS" "USES;PRIVATELY")
    vendarilo_folder_sources(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATELY})
    vendarilo_layer(library "${CMAKE_CURRENT_SOURCE_DIR}" ${name} USES ${arg_USES} PRIVATELY ${arg_PRIVATELY})

    set(root "${PROJECT_SOURCE_DIR}/src")
    cmake_path(IS_PREFIX root "${CMAKE_CURRENT_SOURCE_DIR}" is_shipped)
    if(NOT is_shipped)
        set(root "${PROJECT_SOURCE_DIR}")
    endif()
    target_include_directories(${name} PUBLIC "${root}")

    if(NOT arg_HEADERS)
        set(arg_HEADERS common_headers)
    endif()
    if(NOT arg_HEADERS STREQUAL "NONE")
        target_precompile_headers(${name} REUSE_FROM ${arg_HEADERS})
    endif()
endfunction()

# The folder's main.cpp as a program in bin/.
function(vendarilo_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES")
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${arg_USES})
    vendarilo_layer(program "${CMAKE_CURRENT_SOURCE_DIR}/main.cpp" ${name} PRIVATELY ${arg_USES})
endfunction()

function(vendarilo_add_folders)
    foreach(folder IN LISTS ARGN)
        add_subdirectory(${folder})
    endforeach()
endfunction()
