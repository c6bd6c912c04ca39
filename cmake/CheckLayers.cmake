# Fails when a source file includes a header of a higher layer. Run as a test:
#   cmake -DSOURCE_DIR=<project>/src -P CheckLayers.cmake
# All libraries share the one include root src/, so the compiler alone would accept such an
# include; this check keeps the direction dos <- ini <- core <- editor <- ui <- services <- gui.

cmake_minimum_required(VERSION 3.25)

set(core platform/dos platform/ini profile settings help)
set(allowed_platform/dos platform/dos)
set(allowed_platform/ini platform/dos platform/ini)
set(allowed_profile ${core})
set(allowed_settings ${core})
set(allowed_help ${core})
set(allowed_editor ${core} editor)
set(allowed_ui ${core} editor ui)
set(allowed_services ${core} editor ui services)
set(allowed_app ${core} editor ui services app edit)
set(allowed_edit ${allowed_app})
set(allowed_cli platform/dos platform/ini cli)
set(layers platform/dos platform/ini profile settings help editor ui services app edit cli)

set(faults "")
foreach(layer ${layers})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(file ${files})
        file(STRINGS ${file} includes REGEX "^#include \"[a-z_/]+\\.h\"")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include \"(.*)/[a-z_]+\\.h\".*" "\\1" folder "${line}")
            # quintl/app_info.h is made by CMake (src/app_info.h.in): every layer may read it.
            set(allowed ${allowed_${layer}} quintl)
            if(NOT folder IN_LIST allowed)
                file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
                list(APPEND faults "${shown}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes from a lower layer to a higher one:\n  ${text}")
endif()
message(STATUS "Every include keeps to its layer.")
