# `cmake --install <build> --prefix <folder>` lays out <folder>/Vendarilo.app, the same on every system.

if(VENDARILO_DEVELOPMENT)
    set(engine "$<TARGET_FILE:vendarilo-engine>")
    set(live_script "${PROJECT_SOURCE_DIR}/standins/live/script")
    set(rclone "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/rclone")
else()
    # Three programs that come from elsewhere.
    set(VENDARILO_ENGINE "" CACHE FILEPATH "The set engine")
    set(VENDARILO_LIVE_SCRIPT "" CACHE PATH "The folder of the Live remote script")
    set(VENDARILO_RCLONE "${PROJECT_SOURCE_DIR}/manifest/binaries/rclone" CACHE FILEPATH "rclone, 1.65 or later")
    set(engine "${VENDARILO_ENGINE}")
    set(live_script "${VENDARILO_LIVE_SCRIPT}")
    set(rclone "${VENDARILO_RCLONE}")

    if(NOT EXISTS "${engine}")
        message(SEND_ERROR "A release build needs -DVENDARILO_ENGINE=...: the set engine program.")
    endif()
    if(NOT EXISTS "${live_script}/__init__.py")
        message(SEND_ERROR "A release build needs -DVENDARILO_LIVE_SCRIPT=...: the Live remote script's folder.")
    endif()

    # Earlier versions lack `nfsmount`.
    execute_process(COMMAND "${rclone}" version OUTPUT_VARIABLE rclone_version ERROR_QUIET)
    if(NOT rclone_version MATCHES "^rclone v([0-9.]+)" OR CMAKE_MATCH_1 VERSION_LESS 1.65)
        message(SEND_ERROR "A release build needs -DVENDARILO_RCLONE=...: rclone 1.65 or later.")
    endif()
endif()

set(contents Vendarilo.app/Contents)
configure_file(manifest/Info.plist.in generated/Info.plist @ONLY)

install(FILES "${PROJECT_BINARY_DIR}/generated/Info.plist" DESTINATION ${contents})
install(TARGETS vendarilo DESTINATION ${contents}/MacOS)
install(PROGRAMS "${rclone}" DESTINATION ${contents}/MacOS RENAME rclone)
install(FILES manifest/icons/icon.icns DESTINATION ${contents}/Resources)
install(PROGRAMS "${engine}" DESTINATION ${contents}/Resources/engine RENAME vendarilo-engine)
install(DIRECTORY "${live_script}/" DESTINATION ${contents}/Resources/live-script/Vendarilo
    PATTERN __pycache__ EXCLUDE PATTERN config.json EXCLUDE)

# Copies Qt and the other libraries into the bundle, and signs it.
if(APPLE)
    # Installing takes the build's search paths out of the program, and Qt's frameworks are found by such a path.
    set_target_properties(vendarilo PROPERTIES
        INSTALL_RPATH "@executable_path/../Frameworks" INSTALL_RPATH_USE_LINK_PATH ON)
    set(VENDARILO_SIGNING_IDENTITY "-" CACHE STRING "The code-signing identity; \"-\" signs for this computer only")
    install(CODE "execute_process(COMMAND_ERROR_IS_FATAL ANY COMMAND \"$<TARGET_FILE:Qt6::macdeployqt>\"
        \"\${CMAKE_INSTALL_PREFIX}/Vendarilo.app\" \"-codesign=${VENDARILO_SIGNING_IDENTITY}\")")
endif()
