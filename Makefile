# Entry points for people and CI. `make demo` and `make test` set everything up themselves.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_job_file fuzz_unicode fuzz_worker
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# Warnings are errors in every build (`make WERROR=OFF ...` relaxes it). A build folder configured
# earlier is reconfigured when its setting differs.
WERROR     ?= ON
werror = grep -qx 'ORV_WERROR:BOOL=$(WERROR)' $(1)/CMakeCache.txt || cmake -DORV_WERROR=$(WERROR) $(1) >/dev/null
# The Windows x86-64 build (mingw-w64), its cross-built libraries and its Wine prefix.
WIN_BUILD  ?= build-windows
WIN_DEPS    = $(WIN_BUILD)/deps
WIN_WORKER  = $(WIN_BUILD)/worker
WIN_PREFIX  = $(CURDIR)/$(WIN_BUILD)/wineprefix
WIN_DIST   ?= dist/windows
WIN_PACKAGE ?= dist/ocr-worker-windows-x64.zip
WINE       ?= /usr/lib/wine/wine64
WINESERVER ?= /usr/lib/wine/wineserver64
WIN_ENV     = WINEPREFIX=$(WIN_PREFIX) WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

.PHONY: all setup build build-asan build-fuzz test test-plain test-asan test-lsan test-fuzz demo install bench fuzz format \
  format-check clean \
  windows windows-package windows-sysroot build-windows test-windows clean-windows

all: build

setup:
	bash scripts/setup

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_WERROR=$(WERROR) $(CMAKE_ARGS)

build: setup $(BUILD)/CMakeCache.txt
	$(call werror,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_WERROR=$(WERROR) \
	  $(CMAKE_ARGS)

build-asan: setup $(ASAN_BUILD)/CMakeCache.txt
	$(call werror,$(ASAN_BUILD))
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tests that run the instrumented worker binary as a child process (end-to-end pages with the
# real recognizer, hostile jobs, the result-file cases), alone: LeakSanitizer checks the worker at
# its exit; a leak makes a successful run exit with 1 and adds its report to the console the tests compare. test-asan
# runs them too. tests/lsan.supp names the one leak of the engine library we cannot fix.
test-lsan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) \
	  -R '^(TestPages/WorkerOnPage|Worker/HostileJobTest|ResultFile)\.'

# The libFuzzer targets (clang), instrumented with AddressSanitizer + UndefinedBehaviorSanitizer.
$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORV_FUZZ=ON -DORV_SANITIZE=ON -DORV_WERROR=$(WERROR) $(CMAKE_ARGS)

build-fuzz: setup $(FUZZ_BUILD)/CMakeCache.txt
	$(call werror,$(FUZZ_BUILD))
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each fuzz target briefly over its seed corpus (the CTest tests labelled "fuzz").
test-fuzz: build-fuzz
	ctest --test-dir $(FUZZ_BUILD) -L fuzz --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS over a scratch copy of its seeds (tests/fuzz/corpus-work/).
fuzz: build-fuzz
	for t in $(FUZZ_TARGETS); do \
	  tests/fuzz/run-fuzz-target $(FUZZ_BUILD)/tests/fuzz/$$t tests/fuzz/corpus/$$t \
	    tests/fuzz/corpus-work/$$t $(FUZZ_SECONDS) || exit 1; \
	done

# Tesseract, Leptonica, libpng, TinyXML and GoogleTest cross-built from Debian's sources; stamp
# files make a second run skip every library already built.
windows-sysroot: setup
	bash scripts/build-windows-sysroot $(WIN_DEPS) $(JOBS)

$(WIN_WORKER)/CMakeCache.txt: | windows-sysroot
	cmake -S . -B $(WIN_WORKER) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DORV_SYSROOT=$(CURDIR)/$(WIN_DEPS)/sysroot -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORV_WERROR=$(WERROR) $(CMAKE_ARGS)

# Everything, test programs included.
build-windows: windows-sysroot $(WIN_WORKER)/CMakeCache.txt
	$(call werror,$(WIN_WORKER))
	cmake --build $(WIN_WORKER) -j $(JOBS)

# dist/windows: the worker, the job maker and the models, needing no DLL beyond Windows' own.
windows: windows-sysroot $(WIN_WORKER)/CMakeCache.txt
	cmake --build $(WIN_WORKER) -j $(JOBS) --target ocr-worker ocr-make-job
	bash scripts/make-windows-dist $(WIN_WORKER) $(WIN_DIST)

# dist/ocr-worker-windows-x64.zip: dist/windows with a short README, the licences of what the
# programs contain and a version file, in one folder a Windows user unpacks.
windows-package: windows
	bash scripts/make-windows-package $(WIN_DIST) $(WIN_DEPS) $(WIN_PACKAGE)

$(WIN_PREFIX)/system.reg:
	mkdir -p $(WIN_PREFIX)
	$(WIN_ENV) $(WINE) wineboot -i >/dev/null 2>&1
	$(WIN_ENV) $(WINESERVER) -w

# The whole suite under Wine, in a scratch prefix inside the build tree. One persistent
# wineserver serves every test process, which saves most of Wine's start-up per process; Wine's
# own background processes are started first, away from the pipes through which CTest reads a
# test's output (holding them open would make every test wait for its time limit).
# A test that fails is run once more: on a loaded machine Wine now and then fails to start a
# process at all (no output, status 1 at once); a real fault fails both times. Then the package
# is unpacked into a folder of blanks and non-ASCII letters and reads a page.
test-windows: build-windows windows-package $(WIN_PREFIX)/system.reg
	$(WIN_ENV) $(WINESERVER) -p 2>/dev/null || true  # a server already running serves as well
	$(WIN_ENV) $(WINE) wineboot </dev/null >/dev/null 2>&1
	$(WIN_ENV) ctest --test-dir $(WIN_WORKER) --output-on-failure -j $(JOBS) --repeat until-pass:2; \
	  status=$$?; \
	  $(WIN_ENV) WINE=$(WINE) bash tests/windows/run-package-test $(WIN_PACKAGE) || status=1; \
	  $(WIN_ENV) $(WINESERVER) -k; exit $$status

# The formatting, then the whole suite, once plainly and once under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the fuzz targets briefly, then the Windows build's suite under
# Wine; every build with warnings as errors.
test: format-check test-plain test-asan test-fuzz test-windows

# Every tool users run (the worker, ocr-make-job, ocr-result-text, ocr-show; ocr-batch and its
# page runner are scripts), and nothing else: no tests.
build-tools: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target orv_user_tools

demo: build-tools
	bash examples/run-demo $(BUILD)

# The tools, the worker and the page runner into PREFIX/bin (`make install PREFIX=$$HOME/.local`).
PREFIX ?= /usr/local
install: build-tools
	cmake --install $(BUILD) --prefix $(PREFIX) --component tools

format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails on any tracked C++ file that clang-format (.clang-format) would change.
format-check: setup
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# The Windows libraries (minutes to rebuild) are kept: `make clean-windows` removes them too.
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_WORKER) $(WIN_PREFIX) $(WIN_DIST) $(WIN_PACKAGE)

clean-windows:
	rm -rf $(WIN_BUILD) $(WIN_DIST) $(WIN_PACKAGE)
