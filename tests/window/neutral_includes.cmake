cmake_minimum_required(VERSION 3.25)

# Fails when platform-neutral host code includes a toolkit, web-engine or
# operating-system header: the backend is reached only through the factory
# beside Engine, and the system's random source through its seam.
#
#   cmake -DMAIN_DIR=<src/main> -P neutral_includes.cmake   checks the sources
#   cmake -DSELF_TEST=ON -P neutral_includes.cmake          checks the check

# Header names are compared in lower case (Windows headers are found in any
# case); each entry is a regular expression for the whole included name.
set(platform_headers
  # GTK, GDK, GLib and its object system, GIO
  "gtk/.*" "gtk\\.h" "gdk/.*" "gdk\\.h" "gdk-pixbuf/.*"
  "glib/.*" "glib\\.h" "glib-object\\.h" "glib-unix\\.h" "gobject/.*" "gio/.*" "gio\\.h" "gmodule\\.h"
  # WebKitGTK, its JavaScript engine, libsoup
  "webkit/.*" "webkit2/.*" "jsc/.*" "javascriptcore/.*" "libsoup/.*"
  # Win32, COM and WebView2
  "windows\\.h" "win[a-z0-9_]*\\.h" "wrl\\.h" "wrl/.*" "objbase\\.h" "combaseapi\\.h" "unknwn\\.h"
  "bcrypt\\.h" "ncrypt\\.h" "shlobj\\.h" "shlobj_core\\.h" "shellapi\\.h" "shlwapi\\.h" "knownfolders\\.h"
  "dwmapi\\.h" "uxtheme\\.h" "commctrl\\.h" "ole2\\.h" "oleidl\\.h" "webview2\\.h" "webview2[a-z]*\\.h"
  "ntstatus\\.h" "processthreadsapi\\.h" "libloaderapi\\.h" "tchar\\.h"
  # X11, XCB, Wayland
  "x11/.*" "xcb/.*" "wayland-.*\\.h"
  # Cocoa and the Apple frameworks
  "cocoa/.*" "appkit/.*" "foundation/.*" "corefoundation/.*" "webkit/webkit\\.h" "objc/.*"
  # Unix and Linux system interfaces
  "sys/.*" "linux/.*" "unistd\\.h" "fcntl\\.h" "pthread\\.h" "dlfcn\\.h"
  # the backends themselves
  "platform/.*")

# Sets `out` to "file: line" for every include in `files` that names a
# platform header.
function(find_platform_includes out)
  set(found "")
  foreach(source IN LISTS ARGN)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      string(TOLOWER "${CMAKE_MATCH_1}" header)
      foreach(pattern IN LISTS platform_headers)
        if(header MATCHES "^${pattern}$")
          list(APPEND found "${source}: ${line}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  # Each of these must be caught, alone in a file; none of the clean ones may be.
  set(caught
    "#include <gtk/gtk.h>" "#include <glib.h>" "#include <glib-object.h>" "#include <gio/gio.h>"
    "#include <gdk/gdkx.h>" "#include <webkit2/webkit2.h>" "#include <jsc/jsc.h>" "#include <libsoup/soup.h>"
    "#include <windows.h>" "#include <Windows.h>" "#include <winuser.h>" "#include <wrl.h>"
    "#include <wrl/client.h>" "#include <objbase.h>" "#include <bcrypt.h>" "#include <shlobj.h>"
    "#include \"WebView2.h\"" "#include <X11/Xlib.h>" "#include <xcb/xcb.h>" "#include <Cocoa/Cocoa.h>"
    "#include <AppKit/AppKit.h>" "#include <Foundation/Foundation.h>" "#include <sys/random.h>"
    "#include <unistd.h>" "  #  include <linux/random.h>" "#include \"platform/gtk/page_channels.h\"")
  set(clean
    "#include <string>" "#include <vector>" "#include <nlohmann/json.hpp>" "#include <brotli/decode.h>"
    "#include \"core/hit_test.h\"" "#include \"engine/system_random.h\"" "#include <filesystem>"
    "// #include <windows.h> in a comment" "#include <random>" "#include <thread>")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/neutral-includes-self-test")
  file(REMOVE_RECURSE "${dir}")
  set(failures "")
  set(i 0)
  foreach(kind IN ITEMS caught clean)
    foreach(line IN LISTS ${kind})
      math(EXPR i "${i} + 1")
      set(file "${dir}/case${i}.cpp")
      file(WRITE "${file}" "// sample\n${line}\nint f();\n")
      find_platform_includes(found "${file}")
      if(kind STREQUAL "caught" AND NOT found)
        list(APPEND failures "not caught: ${line}")
      elseif(kind STREQUAL "clean" AND found)
        list(APPEND failures "wrongly caught: ${line}")
      endif()
    endforeach()
  endforeach()
  file(REMOVE_RECURSE "${dir}")
  if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "the neutral-include check is wrong:\n${text}")
  endif()
  return()
endif()

file(GLOB_RECURSE sources "${MAIN_DIR}/app/*" "${MAIN_DIR}/core/*" "${MAIN_DIR}/bridge/*" "${MAIN_DIR}/bundle/*"
     "${MAIN_DIR}/engine/*" "${MAIN_DIR}/main.cpp")
if(NOT sources)
  message(FATAL_ERROR "no neutral sources under ${MAIN_DIR}")
endif()
find_platform_includes(offenders ${sources})
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "platform-neutral code includes platform headers:\n${text}")
endif()
