# Where an installed copy puts things (FHS, under CMAKE_INSTALL_PREFIX; /usr
# in the Debian package). The programs install themselves in apps/; this
# file installs the module, its header, the documentation and what the
# desktop and the service manager read.
include(GNUInstallDirs)
# Named after the package, as Debian keeps it.
set(norva_docdir ${CMAKE_INSTALL_DATADIR}/doc/norva-r10ph)

# Plain lib/, whatever the multiarch folder: norva-host looks for it at
# ../lib from its own folder.
install(TARGETS norva_r10ph LIBRARY DESTINATION lib)
install(FILES ${CMAKE_SOURCE_DIR}/include/norva_r10ph.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${norva_docdir})
file(GLOB norva_docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${norva_docs} DESTINATION ${norva_docdir}/docs)
# Whatever man pages the tree holds; none is not an error.
file(GLOB norva_man_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
if(norva_man_pages)
  install(FILES ${norva_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# An example, never a live settings file: the real one holds a password
# and belongs to the plant (/etc/norva/r10ph.settings, owner only).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/r10ph.settings.example DESTINATION ${CMAKE_INSTALL_DATADIR}/norva)

# The nightly run as a service and its timer, installed but not enabled.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/r10ph-diario.service ${CMAKE_SOURCE_DIR}/packaging/r10ph-diario.timer
        DESTINATION lib/systemd/system)

# A double click on an archive opens the viewer, recognised by its first
# bytes rather than by ".raf", which a camera's raw photos use too.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/norva-viewer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/norva-r10-archive.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
