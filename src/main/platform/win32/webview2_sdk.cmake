# The WebView2 SDK (NuGet package Microsoft.Web.WebView2) at one pinned
# version, fetched from the NuGet v3 flat container into the build folder and
# checked against its pinned SHA-512 before it is unpacked. Nothing of it is
# ever committed. Defines:
#   kovaplan_webview2           headers and the WebView2Loader.dll import library
#   KOVAPLAN_WEBVIEW2_LOADER    the SDK's x64 WebView2Loader.dll (shipped beside the exe)
set(KOVAPLAN_WEBVIEW2_VERSION "1.0.3719.77")
set(KOVAPLAN_WEBVIEW2_SHA512
    "0a9abb1068228e208dd258354654d9b99711933ca8fd4494f5c1093123e1e851b83cb8e64c4a49e4d2ae26a434e8e36755501109c4cb7f7d488e3845254ac0a7")
# The runtime version the SDK names as its target (its options helper's
# CORE_WEBVIEW_TARGET_PRODUCT_VERSION).
set(KOVAPLAN_WEBVIEW2_TARGET_VERSION "144.0.3719.77")
# The PackageBaseAddress/3.0.0 resource of the package source.
set(KOVAPLAN_NUGET_FLAT_CONTAINER "https://api.nuget.org/v3-flatcontainer" CACHE STRING
    "NuGet v3 flat container the WebView2 SDK is fetched from")

set(sdk_root "${CMAKE_BINARY_DIR}/third-party/webview2-${KOVAPLAN_WEBVIEW2_VERSION}")
set(sdk_package "${sdk_root}.nupkg")
set(sdk_stamp "${sdk_root}/.unpacked")
if(NOT EXISTS "${sdk_stamp}")
  set(package_url "${KOVAPLAN_NUGET_FLAT_CONTAINER}/microsoft.web.webview2/${KOVAPLAN_WEBVIEW2_VERSION}/microsoft.web.webview2.${KOVAPLAN_WEBVIEW2_VERSION}.nupkg")
  message(STATUS "Fetching Microsoft.Web.WebView2 ${KOVAPLAN_WEBVIEW2_VERSION}")
  file(DOWNLOAD "${package_url}" "${sdk_package}" EXPECTED_HASH SHA512=${KOVAPLAN_WEBVIEW2_SHA512}
       STATUS download_status TLS_VERIFY ON)
  list(GET download_status 0 download_code)
  if(NOT download_code EQUAL 0)
    file(REMOVE "${sdk_package}")
    message(FATAL_ERROR "Cannot fetch ${package_url}: ${download_status}")
  endif()
  file(REMOVE_RECURSE "${sdk_root}")
  file(ARCHIVE_EXTRACT INPUT "${sdk_package}" DESTINATION "${sdk_root}"
       PATTERNS "build/native/include/*" "build/native/x64/WebView2Loader.dll" "LICENSE.txt")
  file(TOUCH "${sdk_stamp}")
endif()

set(KOVAPLAN_WEBVIEW2_LOADER "${sdk_root}/build/native/x64/WebView2Loader.dll")
set(KOVAPLAN_WEBVIEW2_LICENSE "${sdk_root}/LICENSE.txt")

# The SDK's own import library is MSVC's; mingw links against one made from
# the loader's single entry point that the backend calls.
set(compat_dir "${CMAKE_BINARY_DIR}/third-party/webview2-compat")
file(WRITE "${compat_dir}/EventToken.h" "#pragma once\n// mingw-w64 spells the header in lower case.\n#include <eventtoken.h>\n")
file(WRITE "${compat_dir}/WebView2Loader.def"
     "LIBRARY WebView2Loader.dll\nEXPORTS\n  CreateCoreWebView2EnvironmentWithOptions\n")
set(import_library "${compat_dir}/libWebView2Loader.a")
add_custom_command(
  OUTPUT "${import_library}"
  COMMAND "${KOVAPLAN_DLLTOOL}" -d "${compat_dir}/WebView2Loader.def" -l "${import_library}" -D WebView2Loader.dll
  DEPENDS "${compat_dir}/WebView2Loader.def"
  COMMENT "Making the WebView2Loader.dll import library"
  VERBATIM)
add_custom_target(kovaplan_webview2_import DEPENDS "${import_library}")

add_library(kovaplan_webview2 INTERFACE)
target_include_directories(kovaplan_webview2 SYSTEM INTERFACE "${sdk_root}/build/native/include" "${compat_dir}")
target_link_libraries(kovaplan_webview2 INTERFACE "${import_library}")
add_dependencies(kovaplan_webview2 kovaplan_webview2_import)
