# The hardening Debian's own packages are built with (dpkg-buildflags with hardening=+all):
# fortified libc calls, stack protection, a read-only relocation table bound at start-up and
# position-independent executables. On for optimised builds, where _FORTIFY_SOURCE works, but
# not under the sanitizers, whose own checks the fortified calls would go around.
option(QUINTL_HARDEN "Build optimised builds with Debian's hardening flags" ON)
if(QUINTL_HARDEN AND NOT QUINTL_SANITIZE
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_definitions(_FORTIFY_SOURCE=2)
    # The fortified headers mark calls whose result the code drops on purpose, with a
    # (void) that g++ does not take as an answer; the Debug build reports the rest.
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                        -Wformat -Werror=format-security -Wno-unused-result)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
