# Build-time configuration of the program. Every host lies under the reserved .example
# domain so that no real site ever receives traffic from a build of this tree.
set(TENVARA_MAKER_SITE_HOST "www.brackenfold.example" CACHE STRING "Host of the maker's web site")
set(TENVARA_MAKER_SITE_NAME "Brackenfold" CACHE STRING "Name of the maker's web site as shown in the status bar")
set(TENVARA_MAKER_MAIL_DOMAIN "brackenfold.example" CACHE STRING "Mail domain of the maker's addresses")
set(TENVARA_SUPPORT_MAIL_ADDRESS "support@brackenfold.example" CACHE STRING "Support mail address shown in error messages")
set(TENVARA_MAKER_TAGLINE "Brackenfold Software - Software that works for you" CACHE STRING "The maker's tagline")
set(TENVARA_GLIMMET_SITE_HOST "www.glimmet.example" CACHE STRING "Host of the first partner site")
set(TENVARA_GLIMMET_SITE_NAME "Glimmet.example" CACHE STRING "Name of the first partner site")
set(TENVARA_PALLENDOR_SITE_HOST "www.pallendor.example" CACHE STRING "Host of the second partner site")
set(TENVARA_PALLENDOR_SITE_NAME "Pallendor.example" CACHE STRING "Name of the second partner site")
set(TENVARA_COPYRIGHT_NOTICE "Copyright (c) 2004 Brackenfold Software, LLC. All rights reserved." CACHE STRING "Copyright notice of the About dialog")
set(TENVARA_MAKER_CODE_SIGNER "Brackenfold Software, LLC" CACHE STRING "Common name of the certificate that signs updates")
set(TENVARA_MAKER_NAME "Brackenfold Software" CACHE STRING "The maker's name as packages and software centres show it")
set(TENVARA_APP_ID "example.brackenfold.tenvara" CACHE STRING
    "Reverse-domain id of the desktop entry, the icon and the metainfo")
set(TENVARA_TRUSTED_ROOT_FILE "${CMAKE_CURRENT_SOURCE_DIR}/config/trusted-root.pem" CACHE FILEPATH
    "PEM certificate of the root that update signatures must chain to")

if(EXISTS "${TENVARA_TRUSTED_ROOT_FILE}")
  file(READ "${TENVARA_TRUSTED_ROOT_FILE}" TENVARA_TRUSTED_ROOT_PEM)
  # A changed root certificate is picked up without reconfiguring by hand.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TENVARA_TRUSTED_ROOT_FILE}")
else()
  set(TENVARA_TRUSTED_ROOT_PEM "")
endif()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/config/TenvaraConfig.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/config/TenvaraConfig.h @ONLY)
add_library(tenvara_config INTERFACE)
# Included as "config/TenvaraConfig.h", like every header of the tree.
target_include_directories(tenvara_config INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/generated)
