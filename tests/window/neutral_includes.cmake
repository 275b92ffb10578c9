# Fails when platform-neutral host code includes a toolkit or web-engine
# header: the backend is reached only through the factory beside Engine.
file(GLOB_RECURSE sources "${MAIN_DIR}/app/*" "${MAIN_DIR}/core/*" "${MAIN_DIR}/bridge/*" "${MAIN_DIR}/bundle/*"
     "${MAIN_DIR}/engine/*" "${MAIN_DIR}/main.cpp")
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](gtk|gdk|glib|gio|webkit|webkit2|libsoup|jsc|platform)/")
  if(includes)
    list(APPEND offenders "${source}: ${includes}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "platform-neutral code includes platform headers:\n${text}")
endif()
