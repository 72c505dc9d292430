# The Windows sub-build's tests: GoogleTest built with MinGW from Debian's googletest sources, and
# zentrova_windows_test() for the tests/**/windows and tests/widgets/win32 folders. Each case is
# listed and run under Wine by tests/windows/wine-run.sh; the Linux build's CTest takes them in
# through windows-tests.cmake, written here.
set(ZENTROVA_GTEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian: googletest)")
set(ZENTROVA_WINE_TEST_PREFIX "" CACHE PATH "The Wine prefix the Windows tests run in")
set(ZENTROVA_WINE_TEST_DISPLAY "" CACHE FILEPATH "Where the Linux build's Xvfb writes its display")
if(NOT EXISTS ${ZENTROVA_GTEST_SOURCES}/googletest/src/gtest-all.cc)
    message(FATAL_ERROR "GoogleTest's sources are missing in ${ZENTROVA_GTEST_SOURCES} "
                        "(apt-get install googletest)")
endif()

set(gtest_root ${ZENTROVA_GTEST_SOURCES}/googletest)
set(gmock_root ${ZENTROVA_GTEST_SOURCES}/googlemock)
add_library(zentrova_win_gtest STATIC ${gtest_root}/src/gtest-all.cc ${gmock_root}/src/gmock-all.cc)
target_include_directories(zentrova_win_gtest SYSTEM PUBLIC ${gtest_root}/include
                                                            ${gmock_root}/include)
target_include_directories(zentrova_win_gtest PRIVATE ${gtest_root} ${gmock_root})
# Their code, not ours: our warning flags are not theirs to meet.
target_compile_options(zentrova_win_gtest PRIVATE -w)
add_library(zentrova_win_gtest_main STATIC ${gtest_root}/src/gtest_main.cc)
target_link_libraries(zentrova_win_gtest_main PUBLIC zentrova_win_gtest)
target_compile_options(zentrova_win_gtest_main PRIVATE -w)

enable_testing()
include(GoogleTest)
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_SOURCE_DIR}/tests/windows/wine-run.sh
    ${ZENTROVA_WINE_TEST_PREFIX} ${ZENTROVA_WINE_TEST_DISPLAY})
add_custom_target(zentrova_windows_tests)
set_property(GLOBAL PROPERTY ZENTROVA_WINDOWS_TEST_INDEX "")

# zentrova_windows_test(NAME SOURCES ... [LIBS ...] [MAIN] [REALTIME] [PROPERTIES ...])
# A GoogleTest program for Windows; each of its cases is a CTest test named windows.<Suite>.<case>,
# label windows, run under Wine on the run's Xvfb. MAIN: the sources bring their own main().
# REALTIME: the cases run alone and carry the label realtime too, as the pseudo-terminal tests.
# PROPERTIES go to each case (e.g. FIXTURES_REQUIRED wine_prefix for the command line's prefix).
function(zentrova_windows_test name)
    cmake_parse_arguments(T "MAIN;REALTIME" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    set(serial "")
    if(T_REALTIME)
        set(serial RUN_SERIAL TRUE)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} zentrova_test_support zentrova_win_gtest)
    if(NOT T_MAIN)
        target_link_libraries(${name} PRIVATE zentrova_win_gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    add_dependencies(zentrova_windows_tests ${name})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 600
        TEST_PREFIX "windows."
        PROPERTIES LABELS windows FIXTURES_REQUIRED windows_display TIMEOUT 300 ${serial} ${T_PROPERTIES})
    get_property(lists DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    list(GET lists -1 list)
    set(text "include(\"${list}\")\n")
    # A second label cannot pass through the discovery's lists: it is set on the listed cases.
    if(T_REALTIME)
        string(APPEND text "foreach(case IN LISTS ${name}_TESTS)\n"
                           "  set_tests_properties(\"\${case}\" PROPERTIES LABELS \"windows;realtime\")\n"
                           "endforeach()\n")
    endif()
    set_property(GLOBAL APPEND_STRING PROPERTY ZENTROVA_WINDOWS_TEST_INDEX "${text}")
endfunction()

# Called after the last test folder: the one file the Linux build's CTest includes.
function(zentrova_windows_test_index)
    get_property(text GLOBAL PROPERTY ZENTROVA_WINDOWS_TEST_INDEX)
    file(WRITE ${CMAKE_BINARY_DIR}/windows-tests.cmake.new "${text}")
    file(COPY_FILE ${CMAKE_BINARY_DIR}/windows-tests.cmake.new ${CMAKE_BINARY_DIR}/windows-tests.cmake
         ONLY_IF_DIFFERENT)
endfunction()

# The folders with Windows tests. A new one goes here.
add_subdirectory(tests/support)
add_subdirectory(tests/windows)
add_subdirectory(tests/app/windows)
add_subdirectory(tests/link/windows)
add_subdirectory(tests/patterns/windows)
add_subdirectory(tests/os/windows)
add_subdirectory(tests/portio/windows)
add_subdirectory(tests/widgets/win32)
# The bench's own Windows programs come with the tests, as the bench does on Linux.
add_subdirectory(bench/windows)
zentrova_windows_test_index()
