if(QUINTL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# The code under a fuzzer carries its coverage counters; only the fuzz target links libFuzzer.
if(QUINTL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
