# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer: CPack's NSIS generator with our own script
# (packaging/windows/NSIS.template.in), which installs for one user without administrator
# rights and registers .tvr files with the program and its icon. Included by the Windows
# build and by its check (cmake/windows-installer-check), which builds it on Debian.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Tavorin)
set(CPACK_PACKAGE_VENDOR Tavorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavorin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavorin)
set(CPACK_NSIS_PACKAGE_NAME Tavorin)
set(CPACK_NSIS_DISPLAY_NAME Tavorin)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/tavorin.ico)
set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
set(CPACK_PACKAGE_FILE_NAME Tavorin-${PROJECT_VERSION}-win64)
include(CPack)
