# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build installs in the program's folder, then the installer. A deploy step
# of our own, not windeployqt (a Windows program, which a Linux host cannot run): Qt's
# plugins the program needs, then every DLL that the program, its module and those plugins
# import, found among Qt's DLLs and the compiler runtime beside them; an import that is
# neither found there nor one of Windows' own fails the install, so nothing of the build
# machine's (Wine's builtin zlib1.dll, D3Dcompiler_47.dll) is relied on or shipped.

# The fonts, with their licences and where their sources are.
install(FILES ${windows_fonts} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/windows/fonts/README.md packaging/windows/fonts/COPYING.LGPL-2.1
              packaging/windows/fonts/OFL-1.1.txt
        DESTINATION licences/fonts)
file(GLOB example_charts ${PROJECT_SOURCE_DIR}/examples/*.tvr)
install(FILES ${example_charts} examples/README.md DESTINATION ${TAVORIN_EXAMPLES_DIR})

# Qt's plugins: the window's platform, the offscreen one that exports which need a GUI
# application use, and the window's style. Qt looks for them beside the program.
set(tavorin_qt_plugins
    platforms Qt6::QWindowsIntegrationPlugin
    platforms Qt6::QOffscreenIntegrationPlugin
    styles Qt6::QWindowsVistaStylePlugin)
set(plugin_files)
while(tavorin_qt_plugins)
  list(POP_FRONT tavorin_qt_plugins folder plugin)
  if(NOT TARGET ${plugin})
    message(FATAL_ERROR "Qt for Windows has no ${plugin}: the program cannot run without it")
  endif()
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${CMAKE_INSTALL_BINDIR}/${folder})
  list(APPEND plugin_files ${folder}/$<TARGET_FILE_NAME:${plugin}>)
endwhile()

# The DLLs the program and the plugins import, from Qt's own folder, which holds
# the MinGW runtime beside Qt's DLLs (cmake/windows-deploy.cmake).
if(NOT CMAKE_OBJDUMP)
  message(FATAL_ERROR "The Windows deploy step reads the DLLs' imports with objdump (MinGW-w64's)")
endif()
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_dll_folder "${qt_core_dll}" DIRECTORY)
install(CODE "
  set(OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(FOLDER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(DLL_FOLDER \"${qt_dll_folder}\")
  set(SYSTEM_DLLS \"${PROJECT_SOURCE_DIR}/packaging/windows/system-dlls.txt\")
  set(FILES $<TARGET_FILE_NAME:tavorin> $<TARGET_FILE_NAME:tavorin_console> ${plugin_files})
  include(\"${CMAKE_CURRENT_LIST_DIR}/windows-deploy.cmake\")
")

include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
