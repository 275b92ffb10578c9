# Debian's hardening for the Linux build, the flags dpkg-buildflags gives with
# hardening=+all: stack protector, fortified C library calls (they need the
# optimiser), a position-independent executable, and relocations made
# read-only and bound at load time. The mingw-w64 cross build has none of these.
if(WIN32)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>" "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
