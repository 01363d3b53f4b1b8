# Cross-building for 64-bit ARM (a Raspberry Pi 4 or 5 on its 64-bit OS) on a
# Debian 12 PC, with Debian's cross compiler and its arm64 libraries installed
# side by side with the PC's own (dpkg --add-architecture arm64;
# crossbuild-essential-arm64, qtbase5-dev:arm64 and the rest):
#   cmake -S . -B build-arm64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake
# scripts/ci.d/arm64.sh does that, runs tests through qemu and packages.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KOLVEN_TARGET_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${KOLVEN_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KOLVEN_TARGET_TRIPLET}-g++)
# Debian's multiarch layout: the arm64 libraries and their CMake and
# pkg-config files live in /usr/lib/aarch64-linux-gnu, beside the PC's own.
set(CMAKE_LIBRARY_ARCHITECTURE ${KOLVEN_TARGET_TRIPLET})

# Programs found by CMake (the Qt tools moc and rcc among them) run on the PC;
# libraries, headers and packages are the arm64 ones only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH / /usr/${KOLVEN_TARGET_TRIPLET})
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# pkg-config reads the arm64 .pc files only (libmicrohttpd's among them).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KOLVEN_TARGET_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest runs the arm64 test programs through the user-mode emulator, which
# needs no binfmt_misc registration: it finds the arm64 loader and libraries
# where multiarch put them.
find_program(KOLVEN_QEMU_AARCH64 qemu-aarch64-static)
if(KOLVEN_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVEN_QEMU_AARCH64})
endif()
