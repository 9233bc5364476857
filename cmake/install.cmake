# Where the programs, the help document, the desktop entry and the icon go. Nothing here bakes a
# path into the programs: the editor finds its help document from where it runs (../share beside
# bin/, then XDG_DATA_DIRS), and the build tree mirrors that layout so it works before installing.
include(GNUInstallDirs)
# Installing (and packaging) takes the programs as built and never builds the tests first: build
# the programs, then install.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Who makes the package and where the project lives: the package, its copyright file, its
# changelog and the AppStream metadata all say it from here.
set(TLE_MAINTAINER "Tarvik TLE developers <developers@tarvik-tle.org>"
    CACHE STRING "The package's maintainer, as Name <address>")
set(TLE_HOMEPAGE "https://tarvik-tle.org/" CACHE STRING "The project's home page (ends with /)")
set(TLE_APPSTREAM_ID org.tarvik_tle.tarvik)
set(TLE_RELEASE_DATE 2027-01-03)
set(TLE_RELEASE_DATE_RFC2822 "Sun, 03 Jan 2027 00:00:00 +0000")

install(TARGETS tarvik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages and tarvik-cli's bash completion, made from the programs' own help text.
add_executable(tle_make_docs ${CMAKE_SOURCE_DIR}/packaging/make_docs.cpp)
target_link_libraries(tle_make_docs PRIVATE tle_core)
set(TLE_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(TLE_DOC_OUTPUTS "")
foreach(program tarvik tarvik-cli)
    add_custom_command(OUTPUT ${TLE_DOC_DIR}/man1/${program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TLE_DOC_DIR}/man1
        COMMAND tle_make_docs man ${program} ${PROJECT_VERSION} ${TLE_RELEASE_DATE} ${TLE_DOC_DIR}/man1/${program}.1
        COMMAND gzip -9nf ${TLE_DOC_DIR}/man1/${program}.1
        DEPENDS tle_make_docs VERBATIM)
    list(APPEND TLE_DOC_OUTPUTS ${TLE_DOC_DIR}/man1/${program}.1.gz)
endforeach()
add_custom_command(OUTPUT ${TLE_DOC_DIR}/completions/tarvik-cli
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TLE_DOC_DIR}/completions
    COMMAND tle_make_docs completion ${TLE_DOC_DIR}/completions/tarvik-cli
    DEPENDS tle_make_docs VERBATIM)
list(APPEND TLE_DOC_OUTPUTS ${TLE_DOC_DIR}/completions/tarvik-cli)

# The Debian changelog and the machine-readable copyright file; the AppStream metadata.
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${TLE_DOC_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${TLE_DOC_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tarvik.metainfo.xml.in
    ${TLE_DOC_DIR}/${TLE_APPSTREAM_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${TLE_DOC_DIR}/gz/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${TLE_DOC_DIR}/changelog ${TLE_DOC_DIR}/gz/changelog
    COMMAND gzip -9nf ${TLE_DOC_DIR}/gz/changelog
    DEPENDS ${TLE_DOC_DIR}/changelog VERBATIM)
list(APPEND TLE_DOC_OUTPUTS ${TLE_DOC_DIR}/gz/changelog.gz)
add_custom_target(tarvik_docs ALL DEPENDS ${TLE_DOC_OUTPUTS})

install(FILES ${TLE_DOC_DIR}/man1/tarvik-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TLE_DOC_DIR}/completions/tarvik-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${TLE_DOC_DIR}/copyright ${TLE_DOC_DIR}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvik)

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

    install(FILES ${TLE_DOC_DIR}/man1/tarvik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${TLE_DOC_DIR}/${TLE_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The desktop entry: opens films and subtitle files from the file manager.
    install(FILES ${CMAKE_SOURCE_DIR}/resources/tarvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
