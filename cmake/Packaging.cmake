# cpack -G DEB: a Debian package of the three programs, the menu entry, the icon and the manual
# pages. dpkg-shlibdeps finds the libraries the programs link; the rest are packages Qt
# WebEngine and the window load at run time.
set(CPACK_PACKAGE_NAME tervane)
set(CPACK_PACKAGE_VENDOR "Tervane")
set(CPACK_PACKAGE_CONTACT "Tervane developers <tervane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "collect the users who commented on, reposted or liked microblog posts")
set(CPACK_PACKAGE_DESCRIPTION
    "Tervane pages through a microblog service's comment, repost or like
listings of the posts you give and writes one line per listed user
(nickname, user ID, profile address, time, comment) after a template of
your own. The lines can be de-duplicated, copied and saved as GBK or
UTF-8 text or CSV, or as an Excel workbook. A browser page inside the window lets you log in, and the
collector's requests share its cookies. tervane-collect does the same
from the command line, and tervane-charts draws the charts of runs
(activity, IP regions, the most active participants, coverage) as PNG
and SVG files without a display.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Chinese. QtWebEngineProcess (libqt6webenginecore6-bin), which renders
# the browser page, is not named here: the engine library's own dependency information brings it,
# with its version, and naming it again would list it twice (check-package checks both). Qt Charts
# and Qt SVG (libqt6charts6, libqt6svg6), which the 统计 page and tervane-charts draw with, and the
# offscreen platform (in libqt6gui6) come the same way, from the libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fontconfig, fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei")
# Qt's own texts (message box buttons) in Chinese, like the window's; emoji in nicknames and
# comments drawn rather than shown as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-noto-color-emoji")
include(CPack)
