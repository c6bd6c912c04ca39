# One INTERFACE target carries the project's warning flags; every target links it.
add_library(quintl_warnings INTERFACE)
target_compile_options(quintl_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(QUINTL_WERROR)
    target_compile_options(quintl_warnings INTERFACE -Werror)
endif()
