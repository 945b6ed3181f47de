# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build installs beside the program, then the installer. Not run on the
# project's machines, which have no Qt for Windows.

# The fonts, with their licences and where their sources are.
install(FILES ${windows_fonts} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/windows/fonts/README.md packaging/windows/fonts/COPYING.LGPL-2.1
              packaging/windows/fonts/OFL-1.1.txt
        DESTINATION licences/fonts)
file(GLOB example_charts ${PROJECT_SOURCE_DIR}/examples/*.tvr)
install(FILES ${example_charts} examples/README.md DESTINATION examples)

# The compiler's runtime: MSVC's DLLs beside the program (no vc_redist, which would need an
# administrator); MinGW's through windeployqt.
if(MSVC)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(CMAKE_INSTALL_UCRT_LIBRARIES ON)
  include(InstallRequiredSystemLibraries)
  set(runtime_option --no-compiler-runtime)
else()
  set(runtime_option --compiler-runtime)
endif()

# Qt's DLLs and plugins for the program and for the window's module, which windeployqt
# would not find from the program alone (the program loads it only for a window). Qt's
# texts are in the program's own catalogue: no Qt translations.
find_program(TAVORIN_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" REQUIRED)
install(CODE "
  execute_process(
    COMMAND \"${TAVORIN_WINDEPLOYQT}\" --release --no-translations ${runtime_option}
            --dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavorin.exe\"
            \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tavorin_window_module>\"
    COMMAND_ERROR_IS_FATAL ANY)
")

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
