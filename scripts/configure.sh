#!/usr/bin/env bash
# Configures the build folder (first argument) unless it is already configured
# for Ninja and RelWithDebInfo: after that, `cmake --build` itself configures
# again whenever a CMakeLists.txt or the source list changes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
if [ -f "$build/build.ninja" ] &&
   grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$build/CMakeCache.txt" 2>/dev/null; then
  exit 0
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
