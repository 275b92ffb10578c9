# Installation into the standard places (binary, desktop entry, hicolor icons,
# AppStream metainfo, copyright, changelog, manual page) and the Debian package built from it by CPack:
#   cmake --install <build> [--prefix DIR]      or      cd <build> && cpack
include(GNUInstallDirs)

set(KOVAPLAN_APP_ID "com.kovaplan.dose")
set(KOVAPLAN_METAINFO "${CMAKE_SOURCE_DIR}/packaging/${KOVAPLAN_APP_ID}.metainfo.xml")

# The version comes from the host configuration; the release date from the
# metainfo's release of that version.
file(STRINGS "${CMAKE_SOURCE_DIR}/src/main/core/app_context.cpp" kovaplan_version_line
     REGEX "kVersion = \"[^\"]+\"")
string(REGEX MATCH "\"([^\"]+)\"" kovaplan_version_match "${kovaplan_version_line}")
set(KOVAPLAN_VERSION "${CMAKE_MATCH_1}")
if(NOT KOVAPLAN_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The host configuration's version '${KOVAPLAN_VERSION}' differs from project(VERSION ${PROJECT_VERSION})")
endif()
file(READ "${KOVAPLAN_METAINFO}" kovaplan_metainfo_text)
if(NOT kovaplan_metainfo_text MATCHES "<release version=\"${KOVAPLAN_VERSION}\" date=\"([0-9]+-[0-9]+-[0-9]+)\"")
  message(FATAL_ERROR "${KOVAPLAN_METAINFO} has no <release> of version ${KOVAPLAN_VERSION} with a date")
endif()
set(KOVAPLAN_RELEASE_DATE "${CMAKE_MATCH_1}")
execute_process(COMMAND date -u -R -d "${KOVAPLAN_RELEASE_DATE} 00:00:00 UTC"
                OUTPUT_VARIABLE KOVAPLAN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${CMAKE_SOURCE_DIR}/src/main/core/app_context.cpp" "${KOVAPLAN_METAINFO}")
set(CPACK_PACKAGE_CONTACT "Kovaplan maintainers <maintainers@kovaplan.com>")

if(TARGET kovaplan)
  install(TARGETS kovaplan RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

install(FILES "${CMAKE_SOURCE_DIR}/packaging/${KOVAPLAN_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KOVAPLAN_METAINFO}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 24 32 48 64 72 96 128 256)
  install(FILES "${CMAKE_SOURCE_DIR}/icons/hicolor/${size}x${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${KOVAPLAN_APP_ID}.png")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/icons/logo.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${KOVAPLAN_APP_ID}.svg")

# Documentation Debian asks of every package: the copyright file with the
# third-party notices, the changelog of this native package, the manual page.
set(kovaplan_doc_dir "${CMAKE_BINARY_DIR}/packaging")
file(GLOB kovaplan_notices_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/notices/*.ts")
list(FILTER kovaplan_notices_sources EXCLUDE REGEX "\\.test\\.ts$")
add_custom_command(
  OUTPUT "${kovaplan_doc_dir}/copyright"
  COMMAND npx --no-install tsx "${CMAKE_SOURCE_DIR}/packaging/notices/writeDebianCopyright.ts"
          "${kovaplan_doc_dir}/copyright" "Kovaplan" "${CPACK_PACKAGE_CONTACT}"
  DEPENDS ${kovaplan_notices_sources} "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/package-lock.json"
          "${KOVAPLAN_UI_STAMP}" kovaplan_ui
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
  COMMENT "Writing the copyright file with the third-party notices"
  VERBATIM)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${kovaplan_doc_dir}/changelog" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/kovaplan.1.in" "${kovaplan_doc_dir}/kovaplan.1" @ONLY)
foreach(doc changelog kovaplan.1)
  # -n keeps the name and time out of the header, so the bytes repeat.
  add_custom_command(
    OUTPUT "${kovaplan_doc_dir}/${doc}.gz"
    COMMAND sh -c "gzip -9nc \"$1\" > \"$1.gz\"" gzip "${kovaplan_doc_dir}/${doc}"
    DEPENDS "${kovaplan_doc_dir}/${doc}"
    VERBATIM)
endforeach()
add_custom_target(kovaplan_package_docs ALL
  DEPENDS "${kovaplan_doc_dir}/copyright" "${kovaplan_doc_dir}/changelog.gz" "${kovaplan_doc_dir}/kovaplan.1.gz")
install(FILES "${kovaplan_doc_dir}/copyright" "${kovaplan_doc_dir}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${kovaplan_doc_dir}/kovaplan.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kovaplan")
set(CPACK_PACKAGE_VENDOR "Kovaplan")
set(CPACK_PACKAGE_VERSION "${KOVAPLAN_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Planner for grid-connected photovoltaic projects")
set(CPACK_PACKAGE_DESCRIPTION
    "Kovaplan looks up the long-term solar resource of a site, charts it month\nby month and exports it as a PDF report. It also carries PV module and\ninverter catalogues, a project workspace and a site map.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The web-view runtime, GTK and Brotli: dpkg-shlibdeps names them with their
# library versions; without it they are named here. Thai text on the Atlas
# screen needs a font that has it, which no library dependency brings in, and
# WebKit's web-process sandbox needs bwrap and xdg-dbus-proxy, which it starts.
set(kovaplan_program_depends "fonts-thai-tlwg, bubblewrap, xdg-dbus-proxy")
find_program(KOVAPLAN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KOVAPLAN_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${kovaplan_program_depends}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0, libgtk-3-0, libbrotli1, ${kovaplan_program_depends}")
endif()
include(CPack)
