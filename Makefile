# Two commands for a fresh Debian machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
# Inputs each fuzz target runs in `make test` (a run count, not a time):
# tests/fuzz/runs.txt names each target's count, 400000 where it names none;
# FUZZ_RUNS given on the command line sets every target's.
FUZZ_RUNS  ?=
FUZZ_SEED  ?= 1
# Scratch files of the fuzz targets: memory-backed where there is such a folder.
FUZZ_TMP   ?= $(shell test -w /dev/shm && echo /dev/shm || echo /tmp)
JOBS       ?= $(shell nproc)
export CCACHE_DIR ?= $(HOME)/.cache/sorvex-ccache

.PHONY: run test deps build build-asan test-main test-asan fuzz install deb build-deb clean

run: build
	cd $(BUILD)/bin && ./sorvex

test: test-main test-asan fuzz

deps:
	./scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test-main: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORVEX_SANITIZE=ON -DSORVEX_BENCH=OFF

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The file readers' fuzz targets (clang, libFuzzer), each run for its count of
# inputs from the seed inputs in tests/fuzz/corpus/<target>. A fixed seed and
# a fixed number of runs (not a time limit) make a fresh checkout fuzz the
# same inputs every time, so the test command gives the same answer on every
# machine; longer runs with other seeds are for hunting (make fuzz
# FUZZ_SEED=0 FUZZ_RUNS=-1). The inputs it grows stay in the build folder,
# and any failing input is left in $(FUZZ_BUILD)/artifacts and stops the run.
$(FUZZ_BUILD)/build.ninja: | deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEX_FUZZ=ON -DSORVEX_BENCH=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target sorvex_fuzz_targets
	mkdir -p $(FUZZ_BUILD)/artifacts
	set -e; for seeds in tests/fuzz/corpus/*/; do \
	  target=$$(basename $$seeds); mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  runs="$(FUZZ_RUNS)"; [ -n "$$runs" ] || runs=$$(awk -v t=$$target '$$1 == t { print $$2 }' tests/fuzz/runs.txt); \
	  TMPDIR=$(FUZZ_TMP) ASAN_OPTIONS=detect_leaks=1 $(FUZZ_BUILD)/bin/$$target -seed=$(FUZZ_SEED) -runs=$${runs:-400000} -timeout=10 \
	    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$target- \
	    $(FUZZ_BUILD)/corpus/$$target $$seeds; \
	done

# Installs the program under PREFIX (into DESTDIR, a staging folder, when given):
# PREFIX/bin/sorvex, its program folder PREFIX/lib/sorvex, the examples and
# the desktop's files under PREFIX/share.
PREFIX     ?= /usr/local
DESTDIR    ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, $(DEB_BUILD)/sorvex_<version>_amd64.deb, from a build
# folder of its own that makes only what the package installs (no tests, no
# benchmarks).
$(DEB_BUILD)/build.ninja: | deps
	cmake -S . -B $(DEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEX_TESTS=OFF -DSORVEX_BENCH=OFF

build-deb: deps $(DEB_BUILD)/build.ninja
	cmake --build $(DEB_BUILD) -j $(JOBS)

deb: build-deb
	cd $(DEB_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
