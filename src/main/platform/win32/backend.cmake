# The Win32 + WebView2 backend and kovaplan.exe (included from
# src/main/CMakeLists.txt when KOVAPLAN_BACKEND is win32).
find_program(KOVAPLAN_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
include("${CMAKE_CURRENT_LIST_DIR}/webview2_sdk.cmake")

set(win32_definitions UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_compile_definitions(kovaplan_system_random PRIVATE ${win32_definitions})
target_link_libraries(kovaplan_system_random PUBLIC bcrypt)

# The window alone, without a web view: the window tests link it.
add_library(kovaplan_win32_window STATIC platform/win32/main_window.cpp platform/win32/wide.cpp)
target_link_libraries(kovaplan_win32_window PUBLIC kovaplan_core user32 gdi32)
target_compile_definitions(kovaplan_win32_window PUBLIC ${win32_definitions})
target_compile_options(kovaplan_win32_window PRIVATE -Wall -Wextra)

add_library(kovaplan_backend STATIC
  platform/win32/environment_options.cpp
  platform/win32/known_folders.cpp
  platform/win32/page_scripts.cpp
  platform/win32/web_view_events.cpp
  platform/win32/web_view_start.cpp
  platform/win32/webview2_guids.cpp
  platform/win32/win32_engine.cpp)
target_link_libraries(kovaplan_backend PUBLIC kovaplan_win32_window kovaplan_webview2 ole32 oleaut32 shell32 shlwapi
                      uuid)
target_compile_definitions(kovaplan_backend PRIVATE
  KOVAPLAN_WEBVIEW2_TARGET_VERSION=L"${KOVAPLAN_WEBVIEW2_TARGET_VERSION}")
target_compile_options(kovaplan_backend PRIVATE -Wall -Wextra)
add_dependencies(kovaplan_backend kovaplan_webview2_import)

add_library(kovaplan_app STATIC app/application.cpp)
target_link_libraries(kovaplan_app PUBLIC kovaplan_core kovaplan_backend)
target_compile_options(kovaplan_app PRIVATE -Wall -Wextra)

# Icon group (16 to 256 px, from icons/logo.ico), manifest (common controls
# 6, per-monitor-v2 DPI awareness, UTF-8 code page) and version information.
set(KOVAPLAN_PRODUCT "Kovaplan")
set(KOVAPLAN_PUBLISHER "Kovaplan")
set(KOVAPLAN_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(KOVAPLAN_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(KOVAPLAN_ICON_FILE "${CMAKE_SOURCE_DIR}/icons/logo.ico")
set(KOVAPLAN_MANIFEST_FILE "${CMAKE_CURRENT_BINARY_DIR}/generated/kovaplan.manifest")
configure_file(platform/win32/kovaplan.manifest "${KOVAPLAN_MANIFEST_FILE}" @ONLY)
set(KOVAPLAN_RESOURCE_SCRIPT "${CMAKE_CURRENT_BINARY_DIR}/generated/kovaplan.rc")
configure_file(platform/win32/kovaplan.rc.in "${KOVAPLAN_RESOURCE_SCRIPT}" @ONLY)
set_source_files_properties("${KOVAPLAN_RESOURCE_SCRIPT}" PROPERTIES
  OBJECT_DEPENDS "${KOVAPLAN_ICON_FILE};${KOVAPLAN_MANIFEST_FILE}")
add_library(kovaplan_resources OBJECT "${KOVAPLAN_RESOURCE_SCRIPT}")
target_include_directories(kovaplan_resources PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")

add_executable(kovaplan WIN32 main.cpp $<TARGET_OBJECTS:kovaplan_resources>)
target_link_libraries(kovaplan PRIVATE kovaplan_app kovaplan_assets)
set_target_properties(kovaplan PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
# The loader goes beside the executable, as the installer lays them out.
add_custom_command(TARGET kovaplan POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${KOVAPLAN_WEBVIEW2_LOADER}" "${CMAKE_BINARY_DIR}/WebView2Loader.dll"
  VERBATIM)

# The per-user NSIS installer, Kovaplan-<version>-x64-setup.exe.
find_program(KOVAPLAN_MAKENSIS makensis)
if(KOVAPLAN_MAKENSIS)
  file(STRINGS "${CMAKE_SOURCE_DIR}/LICENSE" kovaplan_copyright LIMIT_COUNT 1)
  set(KOVAPLAN_INSTALLER "${CMAKE_BINARY_DIR}/Kovaplan-${PROJECT_VERSION}-x64-setup.exe" CACHE INTERNAL "The Windows installer")
  set(installer_script "${CMAKE_SOURCE_DIR}/packaging/windows/kovaplan.nsi")
  add_custom_command(
    OUTPUT "${KOVAPLAN_INSTALLER}"
    COMMAND "${KOVAPLAN_MAKENSIS}" -V2 -NOCD "-DVERSION=${PROJECT_VERSION}" "-DEXE=$<TARGET_FILE:kovaplan>"
            "-DLOADER=${KOVAPLAN_WEBVIEW2_LOADER}" "-DICON=${KOVAPLAN_ICON_FILE}" "-DLICENSE=${CMAKE_SOURCE_DIR}/LICENSE"
            "-DCOPYRIGHT=${kovaplan_copyright}" "-DOUTFILE=${KOVAPLAN_INSTALLER}" "${installer_script}"
    DEPENDS kovaplan "${installer_script}" "${KOVAPLAN_ICON_FILE}" "${CMAKE_SOURCE_DIR}/LICENSE"
    COMMENT "Building the installer ${KOVAPLAN_INSTALLER}"
    VERBATIM)
  add_custom_target(kovaplan_installer DEPENDS "${KOVAPLAN_INSTALLER}")
else()
  message(STATUS "makensis not found: no Windows installer (Debian package nsis)")
endif()
