# The window's pictures as zentrova-pictures names its files, and the resource script lines that
# embed them: app/ResourcePictures_windows.cpp finds each under its name in capitals, "-" as "_"
# (READ_EEPROM_DISABLED_2X), as RCDATA, which keeps the whole .bmp file (BITMAP drops its header).
set(ZENTROVA_PICTURE_NAMES)
foreach(ratio 1x 2x)
    foreach(picture motor-panel-1 motor-panel-2)
        list(APPEND ZENTROVA_PICTURE_NAMES ${picture}-${ratio})
    endforeach()
    foreach(glyph read-eeprom write-eeprom load-file save-file)
        list(APPEND ZENTROVA_PICTURE_NAMES ${glyph}-${ratio} ${glyph}-disabled-${ratio})
    endforeach()
endforeach()

# zentrova_picture_resources(LINES_VAR FOLDER)
function(zentrova_picture_resources lines_var folder)
    set(lines "")
    foreach(picture ${ZENTROVA_PICTURE_NAMES})
        string(TOUPPER ${picture} id)
        string(REPLACE "-" "_" id ${id})
        string(APPEND lines "${id} RCDATA \"${folder}/${picture}.bmp\"\n")
    endforeach()
    set(${lines_var} "${lines}" PARENT_SCOPE)
endfunction()
