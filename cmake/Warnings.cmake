# One INTERFACE target carries the project's warning flags; every target links it.
add_library(quintl_warnings INTERFACE)
target_compile_options(quintl_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(QUINTL_WERROR)
    target_compile_options(quintl_warnings INTERFACE -Werror)
endif()
# g++ 12 reports impossible overlaps in inlined std::string concatenation at -O2 and above
# (GCC bug 105329); the warning is noise there, so it is off for g++ only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(quintl_warnings INTERFACE -Wno-restrict)
endif()
# Qt's strict string and connection rules for the program's own code (the targets under src/):
# no silent conversion between bytes and text, no connection without an object that bounds its
# lifetime, no narrowing argument in a connection. Qt 6.4 does not know QT_NO_CONTEXTLESS_CONNECT
# (it arrives in 6.7); it is set so that a newer Qt enforces it too.
target_compile_definitions(quintl_warnings INTERFACE
    $<$<PATH:IS_PREFIX,${PROJECT_SOURCE_DIR}/src,$<TARGET_PROPERTY:SOURCE_DIR>>:
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
        QT_NO_CONTEXTLESS_CONNECT QT_NO_NARROWING_CONVERSIONS_IN_CONNECT>)
