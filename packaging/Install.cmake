# What `cmake --install` and the package put where. Included once every program's folder has
# been added: it names the programs as targets, wherever they are defined.
include(GNUInstallDirs)

# zentrova-unit ships too: it lets zentrova and zentrova-cli be tried through the serial driver
# without hardware.
set(ZENTROVA_PROGRAMS zentrova zentrova-demo zentrova-cli zentrova-unit)
# The manual pages with the version filled in, where the packaging tests find them.
set(ZENTROVA_MAN_DIR ${CMAKE_BINARY_DIR}/man)

find_program(GZIP_EXECUTABLE gzip REQUIRED)

# zentrova_gzip(SOURCE OUTPUT): -n keeps the name and time out, so that builds are reproducible.
function(zentrova_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${GZIP_EXECUTABLE} -9n -c ${source} > ${output}
        DEPENDS ${source})
endfunction()

set(compressed_docs)
foreach(program ${ZENTROVA_PROGRAMS})
    configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${program}.1.in
        ${ZENTROVA_MAN_DIR}/${program}.1 @ONLY)
    zentrova_gzip(${ZENTROVA_MAN_DIR}/${program}.1 ${ZENTROVA_MAN_DIR}/${program}.1.gz)
    list(APPEND compressed_docs ${ZENTROVA_MAN_DIR}/${program}.1.gz)
endforeach()
# The Debian package's changelog is the project's; the packages install it themselves.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
zentrova_gzip(${CMAKE_SOURCE_DIR}/debian/changelog ${changelog})
add_custom_target(zentrova-compressed-docs ALL DEPENDS ${compressed_docs} ${changelog})

install(TARGETS ${ZENTROVA_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed_docs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zentrova.desktop
              ${CMAKE_SOURCE_DIR}/packaging/zentrova-demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.zentrova.zentrova.metainfo.xml
              ${CMAKE_SOURCE_DIR}/packaging/org.zentrova.zentrova_demo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
