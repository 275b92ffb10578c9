# What the Win32 backend takes from the build machine: nlohmann-json is
# header-only, so the Debian copy serves the cross build too. Only its own
# folder is put on the include path, never the machine's /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(KOVAPLAN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  set(json_dir "${CMAKE_BINARY_DIR}/third-party/json")
  file(MAKE_DIRECTORY "${json_dir}")
  file(CREATE_LINK "${KOVAPLAN_JSON_INCLUDE}/nlohmann" "${json_dir}/nlohmann" SYMBOLIC)
  add_library(kovaplan_json INTERFACE)
  target_include_directories(kovaplan_json SYSTEM INTERFACE "${json_dir}")
  add_library(nlohmann_json::nlohmann_json ALIAS kovaplan_json)
endif()
