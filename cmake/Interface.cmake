# Builds the interface (a Node.js new enough first on PATH, npm packages from
# the lock file, then Vite; see scripts/build-ui.sh) into a dist directory
# whenever its sources or settings change.
file(GLOB_RECURSE kovaplan_ui_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/ui/*")
# The build also writes the third-party notices from the licence sources.
file(GLOB kovaplan_notices_generator CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/notices/*.ts")
# And the Vite plugins of tools/build (the gazetteer among them).
file(GLOB kovaplan_build_plugins CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/build/*.ts")
list(APPEND kovaplan_ui_sources ${kovaplan_notices_generator} ${kovaplan_build_plugins} "${CMAKE_SOURCE_DIR}/LICENSE")
list(FILTER kovaplan_ui_sources EXCLUDE REGEX "\\.test\\.tsx?$")

set(kovaplan_ui_setting_names SOLAR_SERVICE_ADDRESS MAP_SCRIPT_ENDPOINT MAP_SERVICE_KEY REPORT_TOOL_ADDRESS
    DEPLOYMENT_API_ADDRESS)

# kovaplan_interface(<target> DIST <dir> PREFIX <variable prefix>)
# Adds <target>, building the interface into <dir> with the settings named in
# kovaplan_ui_setting_names read from the variables <prefix><name>, and sets
# <target>_STAMP to the file the build touches when it is done.
function(kovaplan_interface target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DIST;PREFIX" "")
  set(settings "${CMAKE_BINARY_DIR}/${target}-settings.env")
  set(settings_text "")
  foreach(name IN LISTS kovaplan_ui_setting_names)
    if(NOT "${${arg_PREFIX}${name}}" STREQUAL "")
      string(APPEND settings_text "KOVAPLAN_${name}=${${arg_PREFIX}${name}}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${settings}" CONTENT "${settings_text}")

  set(stamp "${CMAKE_BINARY_DIR}/${target}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_SOURCE_DIR}/scripts/build-ui.sh" "${arg_DIST}" "${settings}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${kovaplan_ui_sources}
            "${settings}"
            "${CMAKE_SOURCE_DIR}/package-lock.json"
            "${CMAKE_SOURCE_DIR}/vite.config.ts"
            "${CMAKE_SOURCE_DIR}/tailwind.config.ts"
            "${CMAKE_SOURCE_DIR}/postcss.config.js"
            "${CMAKE_SOURCE_DIR}/scripts/build-ui.sh"
            "${CMAKE_SOURCE_DIR}/scripts/node-env.sh"
            "${CMAKE_SOURCE_DIR}/tools/node-floor.cjs"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
    COMMENT "Building the interface into ${arg_DIST}"
    VERBATIM USES_TERMINAL)
  add_custom_target(${target} DEPENDS "${stamp}")
  set(${target}_STAMP "${stamp}" PARENT_SCOPE)
endfunction()

# The shipped interface, with the settings given to CMake as KOVAPLAN_<name>.
kovaplan_interface(kovaplan_ui DIST "${KOVAPLAN_DIST_DIR}" PREFIX KOVAPLAN_)
set(KOVAPLAN_UI_STAMP "${kovaplan_ui_STAMP}")

# The test build's interface (KOVAPLAN_TESTS): its service addresses point at
# the local stand-ins the browser and end-to-end suites start.
set(KOVAPLAN_TEST_BUILD_DIR "${CMAKE_BINARY_DIR}/test-build")
if(KOVAPLAN_TESTS AND NOT CMAKE_CROSSCOMPILING)
  set(kovaplan_test_SOLAR_SERVICE_ADDRESS http://127.0.0.1:47811)
  set(kovaplan_test_MAP_SCRIPT_ENDPOINT http://127.0.0.1:47812/maps/api/js)
  set(kovaplan_test_REPORT_TOOL_ADDRESS http://127.0.0.1:47813/report/)
  kovaplan_interface(kovaplan_test_ui DIST "${KOVAPLAN_TEST_BUILD_DIR}/dist" PREFIX kovaplan_test_)
  # Vite refuses a second build of the same project while one runs.
  add_dependencies(kovaplan_test_ui kovaplan_ui)
  set(KOVAPLAN_TEST_UI_STAMP "${kovaplan_test_ui_STAMP}")
endif()
