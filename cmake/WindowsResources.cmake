# The resources of the Windows programs, compiled by windres into the program itself: the icon,
# the version information, the manifest and, for the window, the pictures that the Linux build's
# zentrova-pictures draws into a folder (ZENTROVA_RESOURCE_PICTURES).
enable_language(RC)

set(ZENTROVA_RESOURCE_PICTURES "" CACHE PATH
    "The folder the Linux build's zentrova-pictures wrote (its build/resource-pictures)")
if(NOT ZENTROVA_RESOURCE_PICTURES)
    message(WARNING "ZENTROVA_RESOURCE_PICTURES is not set: the programs are built without their "
                    "icons and the window without its pictures (scripts/build-windows.sh sets it)")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ResourcePictureNames.cmake)

# zentrova_windows_resources(TARGET NAME name DESCRIPTION text [ICON zentrova|demo] [PICTURES])
function(zentrova_windows_resources target)
    cmake_parse_arguments(ZR "PICTURES" "NAME;DESCRIPTION;ICON" "" ${ARGN})
    if(NOT ZR_NAME OR NOT ZR_DESCRIPTION)
        message(FATAL_ERROR "zentrova_windows_resources(${target}): NAME and DESCRIPTION are needed")
    endif()
    set(ZR_FILE ${target}${CMAKE_EXECUTABLE_SUFFIX})
    # The manifest's assembly name takes no spaces: the target's name, not NAME.
    set(ZR_TARGET ${target})
    set(ZR_FILEFLAGS 0)
    if(ZENTROVA_VERSION_TEXT MATCHES "[a-z]")
        set(ZR_FILEFLAGS VS_FF_PRERELEASE)
    endif()
    set(pictures_dir ${ZENTROVA_RESOURCE_PICTURES})
    set(embedded)
    set(ZR_ICON_LINE "")
    if(ZR_ICON AND pictures_dir)
        if(ZR_ICON STREQUAL "zentrova")
            set(icon ${pictures_dir}/zentrova.ico)
        elseif(ZR_ICON STREQUAL "demo")
            set(icon ${pictures_dir}/zentrova-demo.ico)
        else()
            message(FATAL_ERROR "zentrova_windows_resources(${target}): ICON is zentrova or demo")
        endif()
        list(APPEND embedded ${icon})
        # The lowest id, the one Explorer shows; app::kProgramIconId for the window class.
        set(ZR_ICON_LINE "1 ICON \"${icon}\"")
    endif()
    set(ZR_PICTURE_LINES "")
    if(ZR_PICTURES AND pictures_dir)
        zentrova_picture_resources(ZR_PICTURE_LINES ${pictures_dir})
        foreach(picture ${ZENTROVA_PICTURE_NAMES})
            list(APPEND embedded ${pictures_dir}/${picture}.bmp)
        endforeach()
    endif()

    set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    set(ZR_MANIFEST ${out}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/zentrova.manifest.in ${ZR_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/Resources.rc.in ${out}/${target}.rc @ONLY)
    # windres reports no dependencies: a picture drawn anew must compile the resources again.
    set_source_files_properties(${out}/${target}.rc PROPERTIES
        OBJECT_DEPENDS "${embedded};${ZR_MANIFEST}")
    target_sources(${target} PRIVATE ${out}/${target}.rc)
endfunction()
