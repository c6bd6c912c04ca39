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
