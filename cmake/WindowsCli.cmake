# zentrova-cli.exe built beside the Linux programs from the same sources, with MinGW, for the
# tests and the bench to run under Wine. ZENTROVA_WINE_SKIP says why not, when it cannot be.
find_program(ZENTROVA_WINE wine)
find_program(ZENTROVA_WINESERVER wineserver)
find_program(ZENTROVA_MINGW_CXX x86_64-w64-mingw32-g++-posix)

set(ZENTROVA_WINE_SKIP "")
if(ZENTROVA_SANITIZE)
    set(ZENTROVA_WINE_SKIP "the sanitizer build checks the Linux programs only")
elseif(NOT ZENTROVA_WINE OR NOT ZENTROVA_WINESERVER OR NOT ZENTROVA_MINGW_CXX)
    set(ZENTROVA_WINE_SKIP "needs wine and g++-mingw-w64-x86-64-posix (scripts/install-deps.sh)")
endif()
if(ZENTROVA_WINE_SKIP)
    return()
endif()

include(ExternalProject)
set(ZENTROVA_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
# The programs the sub-build makes, in the folders of their sources; the package holds them all.
set(ZENTROVA_WINDOWS_PROGRAMS zentrova zentrova-demo zentrova-cli)
set(ZENTROVA_WINDOWS_CLI ${ZENTROVA_WINDOWS_BUILD}/cli/zentrova-cli.exe)
# The Windows tests' own prefix, and the file where the run's Xvfb names its display.
set(ZENTROVA_WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wine/windows-prefix)
set(ZENTROVA_WINE_TEST_DISPLAY ${CMAKE_BINARY_DIR}/wine/xvfb-display)
ExternalProject_Add(zentrova_windows
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${ZENTROVA_WINDOWS_BUILD}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DZENTROVA_BUILD_TESTS=OFF
        -DZENTROVA_WINDOWS_TESTS=ON
        -DZENTROVA_WINE_TEST_PREFIX=${ZENTROVA_WINE_TEST_PREFIX}
        -DZENTROVA_WINE_TEST_DISPLAY=${ZENTROVA_WINE_TEST_DISPLAY}
        -DZENTROVA_WERROR=${ZENTROVA_WERROR}
        -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        -DZENTROVA_RESOURCE_PICTURES=${CMAKE_BINARY_DIR}/resource-pictures
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${ZENTROVA_WINDOWS_PROGRAMS}
                  zentrova_windows_tests
    BUILD_BYPRODUCTS ${ZENTROVA_WINDOWS_CLI}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
# The programs' icons and the window's pictures are drawn by this build's zentrova-pictures.
add_dependencies(zentrova_windows zentrova-resource-pictures)

# The prefix the Windows programs run in, one per build folder; its COM2 stands for this link.
set(ZENTROVA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
set(ZENTROVA_WINE_COM2 ${CMAKE_BINARY_DIR}/wine/com2)
set(ZENTROVA_WINE_SETUP ${CMAKE_SOURCE_DIR}/tests/cli/wine/prefix-setup.sh)
# What the tests and the bench start Wine with, in place of `wine` and with its arguments.
set(ZENTROVA_WINE_START ${CMAKE_SOURCE_DIR}/tests/windows/wine-start.sh)
