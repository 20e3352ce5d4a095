# Shared part of the two mingw-w64 toolchains; the caller sets KAVREL_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER   ${KAVREL_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAVREL_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${KAVREL_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAVREL_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Fully static: the executables import nothing but Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
