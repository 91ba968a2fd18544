# Shared part of the two mingw-w64 toolchains: the -posix thread model
# (std::thread and std::mutex need it), static runtime, sysroot lookup.
set(CMAKE_C_COMPILER ${ZUD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUD_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZUD_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
