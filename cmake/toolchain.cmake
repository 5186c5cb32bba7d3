set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Here and not beside the sources: the folders of all that link them must know the language too.
if(APPLE)
    enable_language(OBJCXX)
    set(CMAKE_OBJCXX_STANDARD 20)
    set(CMAKE_OBJCXX_EXTENSIONS OFF)
endif()

# Programs lie side by side, as the application expects to find its engine and its drive program.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    # Records are built with designated initialisers that leave the other members to their defaults.
    -Wno-missing-field-initializers)

# Clang checks that guarded data is reached under its lock (base/thread_safety.hpp).
add_compile_options($<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wthread-safety>)

add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

set(VENDARILO_SANITIZERS "" CACHE STRING "The value of -fsanitize=, if any")
if(VENDARILO_SANITIZERS)
    add_compile_options(-fsanitize=${VENDARILO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VENDARILO_SANITIZERS})
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE}")
    add_compile_options("$<$<CXX_COMPILER_ID:Clang,AppleClang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

find_program(MOLD mold)
if(MOLD AND VENDARILO_DEVELOPMENT AND NOT APPLE)
    add_link_options(-fuse-ld=mold)
endif()
