# What the core needs. Qt and the keychain library are found by the platform layer alone.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

find_package(CURL 7.83 REQUIRED)
# Its headers alone: the library is opened where it is first needed, since loading it would hold up the start.
add_library(curl_headers INTERFACE)
target_include_directories(curl_headers INTERFACE $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(fmt 9 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
find_package(LibArchive REQUIRED)

# The same: only an update needs it.
add_library(archive_headers INTERFACE)
target_include_directories(archive_headers INTERFACE $<TARGET_PROPERTY:LibArchive::LibArchive,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(tl-expected REQUIRED)
pkg_check_modules(brotli_decoder REQUIRED IMPORTED_TARGET libbrotlidec)
pkg_check_modules(pcre2 REQUIRED IMPORTED_TARGET libpcre2-8)

# A `Json` never turns into another type unasked.
add_compile_definitions(JSON_USE_IMPLICIT_CONVERSIONS=0)

if(VENDARILO_DEVELOPMENT)
    find_package(GTest REQUIRED)
endif()
