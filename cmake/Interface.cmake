# Builds the interface (a Node.js new enough first on PATH, npm packages from
# the lock file, then Vite; see scripts/build-ui.sh) into KOVAPLAN_DIST_DIR
# whenever its sources or settings change.
file(GLOB_RECURSE kovaplan_ui_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/ui/*")
# The build also writes the third-party notices from the licence sources.
file(GLOB kovaplan_notices_generator CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/notices/*.ts")
list(APPEND kovaplan_ui_sources ${kovaplan_notices_generator} "${CMAKE_SOURCE_DIR}/LICENSE")
list(FILTER kovaplan_ui_sources EXCLUDE REGEX "\\.test\\.tsx?$")

set(kovaplan_ui_settings "${CMAKE_BINARY_DIR}/ui-settings.env")
set(kovaplan_ui_settings_text "")
foreach(name SOLAR_SERVICE_ADDRESS MAP_SCRIPT_ENDPOINT MAP_SERVICE_KEY REPORT_TOOL_ADDRESS DEPLOYMENT_API_ADDRESS)
  if(NOT "${KOVAPLAN_${name}}" STREQUAL "")
    string(APPEND kovaplan_ui_settings_text "KOVAPLAN_${name}=${KOVAPLAN_${name}}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT "${kovaplan_ui_settings}" CONTENT "${kovaplan_ui_settings_text}")

set(kovaplan_ui_stamp "${CMAKE_BINARY_DIR}/ui-build.stamp")
add_custom_command(
  OUTPUT "${kovaplan_ui_stamp}"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/build-ui.sh" "${KOVAPLAN_DIST_DIR}" "${kovaplan_ui_settings}"
  COMMAND "${CMAKE_COMMAND}" -E touch "${kovaplan_ui_stamp}"
  DEPENDS ${kovaplan_ui_sources}
          "${kovaplan_ui_settings}"
          "${CMAKE_SOURCE_DIR}/package-lock.json"
          "${CMAKE_SOURCE_DIR}/vite.config.ts"
          "${CMAKE_SOURCE_DIR}/tailwind.config.ts"
          "${CMAKE_SOURCE_DIR}/postcss.config.js"
          "${CMAKE_SOURCE_DIR}/scripts/build-ui.sh"
          "${CMAKE_SOURCE_DIR}/scripts/node-env.sh"
          "${CMAKE_SOURCE_DIR}/tools/node-floor.cjs"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
  COMMENT "Building the interface into ${KOVAPLAN_DIST_DIR}"
  VERBATIM USES_TERMINAL)
add_custom_target(kovaplan_ui DEPENDS "${kovaplan_ui_stamp}")
set(KOVAPLAN_UI_STAMP "${kovaplan_ui_stamp}")
