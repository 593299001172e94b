# Cross toolchain: 32-bit Windows executables (the installer publishers ship).
set(MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
