#!/bin/sh
# Builds the fuzz targets into build-fuzz and runs each for SECONDS (default 60), seeded with
# the matching files of the built asset pack (build/assets) and fuzz/corpus/<target>.
# Crashes and leaks stop a target and leave crash-*/leak-* files in build-fuzz/fuzz/findings.
set -eu
SECONDS_EACH=${1:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-fuzz
PACK=${QUORVEX_ASSET_PACK:-$ROOT/build/assets}

# libFuzzer comes with clang; its runtime is Debian's libclang-rt-14-dev.
if ! command -v clang++ >/dev/null 2>&1 || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "The fuzz targets need clang and its runtime: sudo apt-get install -y clang libclang-rt-14-dev"
  exit 1
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVEX_FUZZ=ON -DQUORVEX_SANITIZE=ON -DQUORVEX_TESTS=OFF -DQUORVEX_BENCH=OFF >/dev/null
ninja -C "$BUILD" quorvex_fuzz

# Seed files per target: the asset pack's files of that format.
seeds() {
  case "$1" in
    fuzz_plist) echo "setting/*.xml *.plist */*.plist */*/*.plist" ;;
    fuzz_particle) echo "armature/*.plist" ;;
    fuzz_tmx) echo "map/*.tmx" ;;
    fuzz_bmfont) echo "fonts/*.fnt" ;;
    fuzz_layout) echo "publish/*.json" ;;
    fuzz_armature) echo "armature/*.ExportJson" ;;
    fuzz_cloud_answer) echo "" ;;
  esac
}

status=0
mkdir -p "$BUILD/fuzz/findings"
for bin in "$BUILD"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  corpus=$BUILD/fuzz/corpus/$name
  mkdir -p "$corpus"
  if [ -d "$ROOT/fuzz/corpus/$name" ]; then cp -r "$ROOT/fuzz/corpus/$name/." "$corpus/"; fi
  if [ -d "$PACK" ]; then
    for pattern in $(seeds "$name"); do
      for f in "$PACK"/$pattern; do [ -f "$f" ] && cp "$f" "$corpus/"; done
    done
  fi
  echo "== $name: $SECONDS_EACH s"
  if ! (cd "$BUILD/fuzz/findings" && ASAN_OPTIONS=detect_leaks=1 "$bin" "$corpus" \
        -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 2>"$BUILD/fuzz/$name.log"); then
    echo "!! $name found a problem: see $BUILD/fuzz/$name.log and $BUILD/fuzz/findings"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$BUILD/fuzz/$name.log" || true
done
exit $status
