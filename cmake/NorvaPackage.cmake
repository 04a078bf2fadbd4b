# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh).
# Its dependencies are read off the binaries by dpkg-shlibdeps; what the
# programs load by name at run time, which no binary links, is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norva-r10ph)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "R10 - Registro de pH em Meias Carcaças: módulo de relatório e programas")
# One string: a list would reach the control file with ';' between its parts.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "O módulo libnorva_r10ph.so que o sistema da planta carrega, os programas r10ph, norva-viewer,\n"
  "norva-chave, norva-sql, norva-demo-db, norva-host e norva-report-render, o serviço e o timer\n"
  "do relatório diário (instalados desligados) e o tipo de arquivo dos relatórios arquivados.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Equipe Norva <norva@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts the report's designs resolve to; Portuguese system messages; Qt's
# platform plugins (offscreen, xcb), which Qt loads by name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libc-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "locales, qt6-translations-l10n, shared-mime-info, desktop-file-utils")
include(CPack)
