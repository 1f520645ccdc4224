# The two Debian packages, made by CPack from the install components above:
#   cpack --config BUILD/CPackConfig.cmake
# Their dependencies are worked out by dpkg-shlibdeps from the libraries that the
# installed programs and the stand-in driver link.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel16a-settings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ORDAN)
set(CPACK_PACKAGE_CONTACT "ORDAN Technical Support <support@ordan.example>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL settings demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SOURCE kestrel16a-settings)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.ordan.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_SETTINGS_PACKAGE_NAME ${KESTREL_PACKAGE_settings})
set(CPACK_COMPONENT_SETTINGS_DESCRIPTION
"settings utility of the Kestrel-16A data-acquisition card
Shows a photograph of the Kestrel-16A card, a mini PCI Express card with
analog inputs, analog outputs and digital I/O, with glowing rings over its
connectors, jumper blocks and calibration points. Pointing at a ring opens
a window that explains the spot and shows how to set its jumpers.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME ${KESTREL_PACKAGE_demo})
set(CPACK_COMPONENT_DEMO_DESCRIPTION
"demonstration of the Kestrel-16A settings components
A small utility built from the same components as kestrel16a-settings that
uses every service they offer: a jumper setting, a calibration page that
reads analog inputs every 100 ms, and the list of installed cards. It runs
on a stand-in driver that simulates the cards, kept in a private folder
where no other program's library search finds it.")

include(CPack)
