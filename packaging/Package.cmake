# The Debian package: `cpack -G DEB` in the build folder (./package.sh does
# it). The program is installed as it is for ./run.sh; the desktop entry,
# file types, icons, manual page and AppStream file come as a component of
# their own that only the package installs, because a user's own install
# (~/.local) gets them from the program on its first start instead.

# A sanitizer's or fuzzer's build is no program to ship.
if(VELORIN_SANITIZE)
  return()
endif()

set(VELORIN_PACKAGE_PREFIX /usr)

# Version and date of the release from the changelog's latest entry.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog _changelog)
list(GET _changelog 0 _latest)
if(NOT _latest MATCHES "^velorin \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: its latest entry is not version ${PROJECT_VERSION}: ${_latest}")
endif()
foreach(_line ${_changelog})
  if(_line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND _months ${CMAKE_MATCH_2} _month)
    math(EXPR _month "${_month} + 1")
    if(_month LESS 10)
      set(_month "0${_month}")
    endif()
    set(VELORIN_RELEASE_DATE "${CMAKE_MATCH_3}-${_month}-${CMAKE_MATCH_1}")
    break()
  endif()
endforeach()
if(NOT VELORIN_RELEASE_DATE)
  message(FATAL_ERROR "packaging/changelog: no date in its latest entry")
endif()

# The files beside the program, written by the program's own code.
add_executable(package_files ${CMAKE_SOURCE_DIR}/packaging/package_files.cpp)
target_link_libraries(package_files PRIVATE velorin_launcher Qt6::Gui Qt6::Svg)
target_compile_definitions(package_files PRIVATE VELORIN_VERSION="${PROJECT_VERSION}")

set(_tree ${CMAKE_BINARY_DIR}/package-files)
set(_doc ${_tree}/share/doc/velorin)
add_custom_command(
  OUTPUT ${_tree}/share/applications/velorin.desktop ${_tree}/share/man/man1/velorin.1.gz
         ${_doc}/copyright ${_doc}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_tree}
  COMMAND package_files ${_tree} ${VELORIN_PACKAGE_PREFIX}/${CMAKE_INSTALL_BINDIR}/velorin ${VELORIN_RELEASE_DATE}
          ${CMAKE_SOURCE_DIR}/packaging/io.github.velorin.Velorin.metainfo.xml.in
  # Debian's form: the highest compression, and no name or time inside.
  COMMAND gzip -9nf ${_tree}/share/man/man1/velorin.1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_doc}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/copyright ${_doc}/copyright
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/packaging/changelog ${_doc}/changelog.gz
  DEPENDS package_files ${CMAKE_SOURCE_DIR}/packaging/io.github.velorin.Velorin.metainfo.xml.in
          ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Writing the package's desktop files, icons and manual page"
  VERBATIM)
add_custom_target(package_tree ALL DEPENDS ${_tree}/share/applications/velorin.desktop)
install(DIRECTORY ${_tree}/share DESTINATION . COMPONENT desktop EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorin)
set(CPACK_PACKAGE_VENDOR "Velorin developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velorin developers <velorin@velorin.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "music suite for players who do not read staff notation")
set(CPACK_PACKAGE_DESCRIPTION
    "Velorin turns the computer keyboard and the mouse into instruments, and shows
every tune as numbered notation (jianpu). From one launcher it opens a
performance stage with 65 keys, an eight-track note editor with jianpu sheets,
a drum machine with a song mode, a rhythm piano with beat styles and a snake
game whose food is the scale degrees. It imports and exports MIDI files and
MusicXML, renders audio and sheets, and sounds through its built-in General
MIDI synthesizer (FluidSynth) or an external MIDI port.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${VELORIN_PACKAGE_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Both components in the one package: the program and its desktop files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Velorin;Unspecified;/;${CMAKE_BINARY_DIR};Velorin;desktop;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velorin.github.io/")
# The libraries it links, as dpkg-shlibdeps finds them; then what it loads
# by name: the default soundfont, the CJK font of every window and sheet,
# and Qt's own dialog translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm, fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Builds the package from this build folder, installs it into a folder of
# its own and checks what it installed (packaging/test-package.sh).
if(VELORIN_TESTS)
  add_test(NAME Package.DebianPackageInstallsAndRuns
           COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.DebianPackageInstallsAndRuns PROPERTIES LABELS package TIMEOUT 300)
endif()
