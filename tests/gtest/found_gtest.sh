#!/usr/bin/env bash
# The GoogleTest lookup of a machine without GoogleTest's sources, as MSYS2
# on Windows is: only the installed library, as DLLs. GoogleTest is built
# here from its sources as DLLs and installed into a folder of the build
# tree; the project is configured afresh with GTEST_SOURCE_DIR naming no
# folder, so that find_package(GTest) must find that install; two unit test
# programs are built against it and run under Wine, with the DLLs (the
# GoogleTest ones and the compiler's C++ runtime) on Wine's PATH.
#
# usage: found_gtest.sh SOURCE_DIR WORK_DIR TOOLCHAIN_FILE GTEST_SOURCES CXX
set -euo pipefail
source_dir=$1 work=$2 toolchain=$3 gtest_sources=$4 cxx=$5
jobs=8

step() { echo "== $*"; }

step "GoogleTest as DLLs, installed into $work/gtest"
cmake -S "$gtest_sources" -B "$work/gtest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
cmake --build "$work/gtest-build" -j"$jobs" >/dev/null
cmake --install "$work/gtest-build" --prefix "$work/gtest" >/dev/null

step "the project configured without GoogleTest's sources"
rm -rf "$work/project"
cmake -S "$source_dir" -B "$work/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DGTEST_SOURCE_DIR="$work/no-googletest-sources" -DCMAKE_PREFIX_PATH="$work/gtest" >/dev/null
found=$(sed -n 's/^GTest_DIR:PATH=//p' "$work/project/CMakeCache.txt")
echo "GTest_DIR=$found"
if [ "$found" != "$work/gtest/lib/cmake/GTest" ]; then
  echo "find_package(GTest) did not find the install in $work/gtest"
  exit 1
fi
if [ -e "$work/project/googletest" ]; then
  echo "GoogleTest was built from sources after all"
  exit 1
fi

step "two unit test programs built against it"
cmake --build "$work/project" --target wine_tests indicator_tests -j"$jobs" >/dev/null
for program in wine_tests indicator_tests; do
  imports=$(i686-w64-mingw32-objdump -p "$work/project/tests/$program.exe")
  if ! grep -q "DLL Name: libgtest.dll" <<<"$imports"; then
    echo "$program.exe does not use GoogleTest's DLL"
    exit 1
  fi
done

step "run under Wine"
runtime=$(dirname "$("$cxx" -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$("$cxx" -print-file-name=libwinpthread-1.dll)")
export WINEPATH="Z:$work/gtest/bin;Z:$runtime;Z:$pthread"
export WINEDEBUG=-all
for program in wine_tests indicator_tests; do
  wine "$work/project/tests/$program.exe" --gtest_color=no
done
