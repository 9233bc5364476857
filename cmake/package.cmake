# A Debian package of the editor and the command line: `./tle package`, or cpack in a build folder.
# The libraries it needs come from the programs themselves (dpkg-shlibdeps); ffmpeg is started as
# an outside program and Qt's Chinese translations are read at start, so both are declared by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvik TLE")
set(CPACK_PACKAGE_CONTACT "${TLE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TLE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtitle timing editor for films (塔维克时间轴)")
# Lines within 80 columns, as the package's description must have them.
set(CPACK_PACKAGE_DESCRIPTION
    "Times film subtitles against the film's own sound: a scrolling waveform under
the video, in- and out-points that snap to the starts and ends of speech, mouse
gestures that set playback speed and direction, and SRT, SSA and ASS files
saved continuously. The interface is in Chinese.

tarvik-cli does the same work on a film's files without a window.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a CJK font the Chinese interface is empty boxes: one of them is needed. Qt's own
# dialogs speak Chinese through its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk | fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, xdg-utils")
# Only what cmake --install puts in place: no test programs and no build tools.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
