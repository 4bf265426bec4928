# What a Debian package must carry besides the program: the licence in the machine-readable
# copyright format, a Debian changelog, and the man page, both compressed as Debian's policy asks
# (gzip -9, no name or time stamp in the header, so that a rebuild gives the same bytes); and the
# one lintian tag that does not fit a package made outside Debian, with the reason.
# `cmake --install` puts them in place too; they are the same files on any system.
include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)

# The copyright file carries LICENSE's text below its title and copyright line, each line
# indented by one space, an empty line written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " LICENSE_TEXT " ${license}")
configure_file(${PROJECT_SOURCE_DIR}/docs/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/package/changelog.Debian @ONLY)

set(compressed)
foreach(file package/changelog.Debian src/tarnwick.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
    COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/${file} > ${PROJECT_BINARY_DIR}/${file}.gz
    DEPENDS ${PROJECT_BINARY_DIR}/${file}
    COMMENT "Compressing ${file}")
  list(APPEND compressed ${PROJECT_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${compressed})
# Built with the program, so that every tree the program is built in can be installed.
add_dependencies(tarnwick package_docs)

install(FILES ${PROJECT_BINARY_DIR}/package/copyright
              ${PROJECT_BINARY_DIR}/package/changelog.Debian.gz
        DESTINATION ${doc_dir})
install(FILES ${PROJECT_BINARY_DIR}/src/tarnwick.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarnwick)
