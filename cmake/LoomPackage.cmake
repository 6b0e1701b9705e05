# The Debian package of the programs (cpack -G DEB in a release build): version of the programs,
# dependencies from dpkg-shlibdeps, plus the ICU package, which the core loads at run time.
set(loom_version_header ${CMAKE_SOURCE_DIR}/src/runner/host_customisation.h)
file(STRINGS ${loom_version_header} loom_version_line REGEX "kToolVersion = \"[0-9.]+\"")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" LOOM_PROGRAM_VERSION "${loom_version_line}")
if(NOT LOOM_PROGRAM_VERSION)
  message(FATAL_ERROR "No program version (kToolVersion) in ${loom_version_header}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dataloom)
set(CPACK_PACKAGE_VERSION ${LOOM_PROGRAM_VERSION})
set(CPACK_PACKAGE_VENDOR "Dataloom")
set(CPACK_PACKAGE_CONTACT "Dataloom developers <dataloom@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "script-driven data-file converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Dataloom converts data files under the control of scripts: a task runs a script over every\n"
    "record of every input file and writes what the script emits to an output file.\n"
    "LoomTool is the desktop converter, LoomRun runs tasks without a window (batch jobs,\n"
    "pipelines), and LoomScan browses the help files.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# ICU is opened with dlopen (so that LoomRun starts without it), which dpkg-shlibdeps cannot see:
# name the package of the ICU library the build found.
set(loom_icu_package "")
find_program(LOOM_DPKG_QUERY dpkg-query)
if(LOOM_DPKG_QUERY AND ICU_I18N_LIBRARY)
  file(REAL_PATH ${ICU_I18N_LIBRARY} loom_icu_library)
  get_filename_component(loom_icu_dir ${loom_icu_library} DIRECTORY)
  string(REGEX MATCH "^[0-9]+" loom_icu_major "${ICU_VERSION}")
  file(GLOB loom_icu_runtime ${loom_icu_dir}/libicui18n.so.${loom_icu_major}*)
  if(loom_icu_runtime)
    list(GET loom_icu_runtime 0 loom_icu_runtime)
    execute_process(COMMAND ${LOOM_DPKG_QUERY} -S ${loom_icu_runtime} OUTPUT_VARIABLE loom_icu_owner
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[^:,]+" loom_icu_package "${loom_icu_owner}")
  endif()
endif()
if(loom_icu_package)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${loom_icu_package})
else()
  message(STATUS "The package of the ICU library was not found: the .deb will not depend on it")
endif()

include(CPack)
