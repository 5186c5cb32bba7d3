# The settings of a build. `Config` (src/host/config.hpp) carries them at run time.

option(VENDARILO_DEVELOPMENT "Build the stand-ins and tests, and honour VENDARILO_DEV_CONFIG" OFF)
option(VENDARILO_CORE_ONLY "Leave out Qt, the platform layer and the application itself" OFF)
option(VENDARILO_ACCEPT_UNMAINTAINED_QT
    "Let a release build take a Qt whose Chromium no longer gets fixes, to check it; such a build cannot be installed" OFF)

# A development build falls back on a harmless value. A release build has none, and must be given one that matches
# the pattern.
function(vendarilo_setting name pattern development_value description)
    if(NOT VENDARILO_DEVELOPMENT)
        set(development_value "")
    endif()
    set(${name} "${development_value}" CACHE STRING "${description}")
    if(NOT VENDARILO_DEVELOPMENT AND NOT "${${name}}" MATCHES "${pattern}")
        message(SEND_ERROR "A release build needs -D${name}=...: ${description}.")
    endif()
endfunction()

set(host "[a-z0-9-]+(\\.[a-z0-9-]+)+")

vendarilo_setting(VENDARILO_SERVICE_ORIGIN "^https://${host}$" "http://127.0.0.1:47930"
    "the service's https origin, without port or path")
vendarilo_setting(VENDARILO_DRIVE_ORIGIN "^https://${host}$" "http://127.0.0.1:47930"
    "the drive's https origin, without port or path")
vendarilo_setting(VENDARILO_DOWNLOADS_ORIGIN "^https://${host}$" "http://127.0.0.1:47930"
    "the https origin that serves /desktop/latest.json")
vendarilo_setting(VENDARILO_TOKEN_PREFIX "^[!-~][!-~][!-~][!-~]$" "dev_"
    "the four characters with which every device token begins")
vendarilo_setting(VENDARILO_CRASH_REPORT_DSN "^https://[^@/]+@[^@]+/[^/]+$" ""
    "the crash-report DSN, https://key@host/project")
vendarilo_setting(VENDARILO_UPDATE_KEY "^[A-Za-z0-9+/]+=*$" ""
    "the Base64 text of the minisign public-key file that signs updates")
vendarilo_setting(VENDARILO_DOWNLOAD_PAGE "^${host}/download$" "vendarilo.example/download"
    "the download page without a scheme, host/download")
