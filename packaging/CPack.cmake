# cpack -G DEB in the build folder gives zentrova_<version>_<arch>.deb; its dependencies on the
# Qt runtime come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrova)
set(CPACK_PACKAGE_VENDOR "Zentrova")
string(REPLACE "beta" "~beta" CPACK_PACKAGE_VERSION ${ZENTROVA_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Laser unit control over a serial port")
# Lines under 80 columns, as the Debian tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Drives a laser unit attached to a serial port: two motor speeds, the unit's\n\
keypad lock, its 64-pattern EEPROM table (read, edit, save, load, write with\n\
verification) and playback of the patterns. Includes zentrova-cli for backups\n\
and scripts, zentrova-demo with a simulated unit and zentrova-unit, the unit on\n\
a pseudo-terminal.")
# No public address yet: .invalid can never be delivered to anyone by mistake.
set(CPACK_PACKAGE_CONTACT "Zentrova developers <zentrova@zentrova.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is laid out for an 8-point sans of Arial's widths.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
