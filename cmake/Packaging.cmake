# Installation into the standard places (binary, desktop entry, hicolor icons,
# AppStream metainfo) and the Debian package built from it by CPack:
#   cmake --install <build> [--prefix DIR]      or      cd <build> && cpack
include(GNUInstallDirs)

set(KOVAPLAN_APP_ID "com.kovaplan.dose")

if(TARGET kovaplan)
  install(TARGETS kovaplan RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

install(FILES "${CMAKE_SOURCE_DIR}/packaging/${KOVAPLAN_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/${KOVAPLAN_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 72 96 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/icons/hicolor/${size}x${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${KOVAPLAN_APP_ID}.png")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/icons/logo.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${KOVAPLAN_APP_ID}.svg")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kovaplan")
set(CPACK_PACKAGE_VENDOR "Kovaplan")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Planner for grid-connected photovoltaic projects")
set(CPACK_PACKAGE_DESCRIPTION
    "Kovaplan looks up the long-term solar resource of a site, charts it month\nby month and exports it as a PDF report. It also carries PV module and\ninverter catalogues, a project workspace and a site map.")
set(CPACK_PACKAGE_CONTACT "Kovaplan maintainers <maintainers@kovaplan.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The web-view runtime, GTK and Brotli: dpkg-shlibdeps names them with their
# library versions; without it they are named here. Thai text on the Atlas
# screen needs a font that has it, which no library dependency brings in.
find_program(KOVAPLAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOVAPLAN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-thai-tlwg")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0, libgtk-3-0, libbrotli1, fonts-thai-tlwg")
endif()
include(CPack)
