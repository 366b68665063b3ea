#!/usr/bin/env bash
# Configures build-sanitize: the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer.
# With clang and its libFuzzer runtime the same tree also builds the fuzz targets (every library
# carries the fuzzer's coverage hooks too), so the fuzz smoke links against the objects the
# sanitizer pass already compiled instead of building the core a third time. Without them it is a
# g++ build and the fuzz targets are left out.
#
#   bash scripts/configure-sanitize.sh [BUILD_DIR]     (prints "fuzz" when the tree can fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-sanitize}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

fuzz=OFF
if command -v clang++ >/dev/null; then
  probe=$(mktemp -d)
  trap 'rm -rf "$probe"' EXIT
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null && fuzz=ON
fi

# A tree configured with the other compiler is made anew (CMake cannot switch compilers in place).
want=$([ "$fuzz" = ON ] && echo clang++ || echo g++)
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$want\$" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi

if [ "$fuzz" = ON ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=ON -DTARNWICK_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
  echo fuzz
else
  CC=gcc CXX=g++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=OFF -DTARNWICK_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
fi
