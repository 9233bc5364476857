# Where the programs, the help document, the desktop entry and the icon go. Nothing here bakes a
# path into the programs: the editor finds its help document from where it runs (../share beside
# bin/, then XDG_DATA_DIRS), and the build tree mirrors that layout so it works before installing.
include(GNUInstallDirs)
# Installing (and packaging) takes the programs as built and never builds the tests first: build
# the programs, then install.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS tarvik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET tarvik)
    install(TARGETS tarvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

    # The help document, in the build tree where build/bin/tarvik looks for it, and installed.
    file(GLOB TLE_HELP_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/*)
    set(TLE_HELP_BUILD_DIR ${CMAKE_BINARY_DIR}/share/tarvik/help)
    set(TLE_HELP_OUTPUTS "")
    foreach(source IN LISTS TLE_HELP_FILES)
        get_filename_component(name ${source} NAME)
        add_custom_command(OUTPUT ${TLE_HELP_BUILD_DIR}/${name}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${TLE_HELP_BUILD_DIR}/${name}
            DEPENDS ${source} VERBATIM)
        list(APPEND TLE_HELP_OUTPUTS ${TLE_HELP_BUILD_DIR}/${name})
    endforeach()
    add_custom_target(tarvik_help ALL DEPENDS ${TLE_HELP_OUTPUTS})
    add_dependencies(tarvik tarvik_help)
    install(FILES ${TLE_HELP_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvik/help)

    # The icon: our SVG, and PNGs rendered from it at the sizes icon themes look for.
    add_executable(tle_render_icon ${CMAKE_SOURCE_DIR}/packaging/render_icon.cpp)
    target_link_libraries(tle_render_icon PRIVATE Qt6::Gui Qt6::Svg)
    set(TLE_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/pictures/tarvik.svg)
    set(TLE_ICON_OUTPUTS "")
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tarvik.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
            COMMAND tle_render_icon ${TLE_ICON_SVG} ${size} ${png}
            DEPENDS tle_render_icon ${TLE_ICON_SVG} VERBATIM)
        list(APPEND TLE_ICON_OUTPUTS ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(tarvik_icons ALL DEPENDS ${TLE_ICON_OUTPUTS})
    install(FILES ${TLE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

    # The desktop entry: opens films and subtitle files from the file manager.
    install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
