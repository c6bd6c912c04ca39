# Read by cpack for each generator: the source archive holds the tree as it is, without the
# binary packages' /usr in front.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
