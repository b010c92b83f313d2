# Debian packages of the two programs, built with CPack:
#   quenlora         the desktop client, its report templates, launcher,
#                    desktop entry and icon
#   quenlora-server  the database service, its systemd unit, an example
#                    configuration, the MariaDB snippet and the first-start
#                    helper (quenlora-server-setup)
# `./run.sh package` (or `cpack --config build/CPackConfig.cmake`) writes both
# into build/packages.

set(QUENLORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# ---- client -----------------------------------------------------------------
install(TARGETS quenlora RUNTIME DESTINATION lib/quenlora COMPONENT client)
install(PROGRAMS ${QUENLORA_PACKAGING_DIR}/quenlora-launcher.sh DESTINATION bin RENAME quenlora
        COMPONENT client)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reports/ DESTINATION share/quenlora/reports COMPONENT client
        PATTERN "README.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/reports/README.md DESTINATION share/doc/quenlora RENAME reports.md
        COMPONENT client)
install(FILES ${QUENLORA_PACKAGING_DIR}/quenlora.desktop DESTINATION share/applications COMPONENT client)
install(FILES ${QUENLORA_PACKAGING_DIR}/quenlora.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT client)
install(FILES ${QUENLORA_PACKAGING_DIR}/debian/copyright DESTINATION share/doc/quenlora COMPONENT client)

# Manual pages and the changelog, compressed as Debian wants them (gzip -9n:
# no name or time stamp inside, so the packages build the same twice).
set(QUENLORA_GZ_DIR ${CMAKE_BINARY_DIR}/packaging-gz)
set(QUENLORA_GZ_FILES)
foreach(source IN ITEMS man/quenlora.1 man/quenlora-pooler.1 man/quenlora-server-setup.8 debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${QUENLORA_GZ_DIR}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QUENLORA_GZ_DIR}
                     COMMAND gzip -9nc ${QUENLORA_PACKAGING_DIR}/${source} > ${QUENLORA_GZ_DIR}/${name}.gz
                     DEPENDS ${QUENLORA_PACKAGING_DIR}/${source} VERBATIM)
  list(APPEND QUENLORA_GZ_FILES ${QUENLORA_GZ_DIR}/${name}.gz)
endforeach()
add_custom_target(quenlora_packaging_gz ALL DEPENDS ${QUENLORA_GZ_FILES})
install(FILES ${QUENLORA_GZ_DIR}/quenlora.1.gz DESTINATION share/man/man1 COMPONENT client)
install(FILES ${QUENLORA_GZ_DIR}/changelog.gz DESTINATION share/doc/quenlora COMPONENT client)

# ---- server -----------------------------------------------------------------
install(TARGETS quenlora-pooler RUNTIME DESTINATION bin COMPONENT server)
install(PROGRAMS ${QUENLORA_PACKAGING_DIR}/quenlora-server-setup DESTINATION sbin COMPONENT server)
install(FILES ${QUENLORA_PACKAGING_DIR}/quenlora-pooler.service DESTINATION /lib/systemd/system
        COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/server/quenlora-pooler.example.conf DESTINATION /etc/quenlora
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/db/schema.sql ${PROJECT_SOURCE_DIR}/db/demo.sql
              ${PROJECT_SOURCE_DIR}/db/roles.sql
        DESTINATION share/quenlora-server COMPONENT server)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/db/migrations/ DESTINATION share/quenlora-server/migrations
        COMPONENT server FILES_MATCHING PATTERN "[0-9][0-9][0-9][0-9]-*.sql")
install(PROGRAMS ${PROJECT_SOURCE_DIR}/db/quenlora-migrate DESTINATION lib/quenlora-server COMPONENT server)
install(FILES ${QUENLORA_PACKAGING_DIR}/debian/copyright ${QUENLORA_PACKAGING_DIR}/debian/server/README.Debian
              ${QUENLORA_GZ_DIR}/changelog.gz
        DESTINATION share/doc/quenlora-server COMPONENT server)
install(FILES ${QUENLORA_GZ_DIR}/quenlora-pooler.1.gz DESTINATION share/man/man1 COMPONENT server)
install(FILES ${QUENLORA_GZ_DIR}/quenlora-server-setup.8.gz DESTINATION share/man/man8 COMPONENT server)

# ---- CPack --------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VENDOR "Velkrin - Informática")
set(CPACK_PACKAGE_CONTACT "Velkrin - Informática <suporte@velkrin.com.br>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quenlora.com.br")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME quenlora)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
    "Environmental testing laboratory management - desktop client\nCommercial proposals, test requests, registrations, finance and the\nlaboratory's quality forms, printed and sent by e-mail. Talks to the\nQuenlora service (package quenlora-server) over HTTP.")
# The Qt platform plugin for X11/Wayland, the fonts the reports embed and
# Qt's own translations are not found by shlibdeps, nor NSS's tools, which
# import the laboratory's certificate for signed PDFs.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, libnss3-tools")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "qt6-translations-l10n")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME quenlora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION database)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Environmental testing laboratory management - database service\nThe Quenlora service (quenlora-pooler) in front of MariaDB, with its\nsystemd unit and the first-start helper quenlora-server-setup.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, mariadb-client, systemd | systemd-sysv")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "mariadb-server (>= 1:10.11)")
# A node of a Galera cluster (quenlora-server-setup --cluster-start/--cluster-join).
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "galera-4, rsync")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${QUENLORA_PACKAGING_DIR}/debian/server/postinst
    ${QUENLORA_PACKAGING_DIR}/debian/server/prerm
    ${QUENLORA_PACKAGING_DIR}/debian/server/postrm
    ${QUENLORA_PACKAGING_DIR}/debian/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
