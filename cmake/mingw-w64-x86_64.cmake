# Cross-compiling for 64-bit Windows with Debian's mingw-w64, POSIX threads
# flavour (std::thread and std::mutex need it). Libraries come from the
# cross compiler's own folder and from build/windows-libraries, which
# scripts/windows-libraries.sh fills; never from the build machine's
# /usr/include, whose glibc headers would be taken for Windows ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TALVERINE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TALVERINE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVERINE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVERINE_MINGW_TRIPLE}-windres)

get_filename_component(TALVERINE_WINDOWS_LIBRARIES "${CMAKE_CURRENT_LIST_DIR}/../build/windows-libraries" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${TALVERINE_MINGW_TRIPLE} ${TALVERINE_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
