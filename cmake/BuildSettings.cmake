# Values fixed per build that the code must not spell out itself. Each is a cache variable, so a
# release build can set its own with -D; the defaults are the development values.
set(NIMBIX_USERNAME_SALT "~jt|SIhHl!M7e0qh0=_)PJw4KTA" CACHE STRING
    "Salt after the user name in the password key text (27 printable ASCII characters)")
set(NIMBIX_PATH_SALT "Nl@6f]Kr})43U+n" CACHE STRING
    "Salt after the executable path in the old password key text (15 printable ASCII characters)")
set(NIMBIX_SIXBIT_ALPHABET "yDMu-QaVN8kRtdznSlxB92mZU1P7wb0Y_4CjKEAL6gXpcs3fqJeoWi5IvOHGrFhT" CACHE STRING
    "The 64 distinct printable ASCII symbols of the protected-password text")

set(NIMBIX_RELEASE_PUBLIC_KEY "" CACHE STRING
    "Public key of the release signatures (64 hexadecimal characters, made by nimbix-keygen); empty: self-update stays off")
if(NOT NIMBIX_RELEASE_PUBLIC_KEY STREQUAL "" AND NOT NIMBIX_RELEASE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "NIMBIX_RELEASE_PUBLIC_KEY must be hexadecimal")
endif()
string(LENGTH "${NIMBIX_RELEASE_PUBLIC_KEY}" release_key_length)
if(NOT release_key_length EQUAL 0 AND NOT release_key_length EQUAL 64)
    message(FATAL_ERROR "NIMBIX_RELEASE_PUBLIC_KEY must have 64 hexadecimal characters")
endif()

foreach(var NIMBIX_USERNAME_SALT NIMBIX_PATH_SALT NIMBIX_SIXBIT_ALPHABET)
    if("${${var}}" MATCHES "[\"\\\\]")
        message(FATAL_ERROR "${var} must not contain a double quote or a backslash")
    endif()
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/src/core/build_settings.h.in
               ${PROJECT_BINARY_DIR}/generated/build_settings.h @ONLY)
