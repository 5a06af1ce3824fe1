# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
# No "Entering directory" lines from the build tool's nested makes.
MAKEFLAGS += --no-print-directory
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
DATA ?= $(BUILD)/data

.PHONY: run test configure build game asan web setup bench perf fuzz clean pictures install package

setup:
	@bash scripts/setup.sh

# The installed web page comes from the browser build's site (make web).
configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRPG_WEB_SITE=$(abspath $(WEB_BUILD))/site >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what playing needs: the game, its demo data and the data's check.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target rpg demo_data demo_check

asan: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRPG_SANITIZE=ON -DRPG_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The browser build: build-web/site/ is the static page with the demo game. Its tests compare
# with the native build, so that comes first. Emscripten needs Debian's node modules.
web: build
	@npm ci --no-audit --no-fund --silent
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DRPG_DEMO_DATA=$(abspath $(DATA)) -DRPG_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

run: game
	@echo "Starting the demo game from $(DATA)"
	@$(BUILD)/rpg --data $(DATA) $(ARGS)

test: build asan web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	@cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS)

# The figures of docs/formats.md, redrawn from the demo by the build (a test compares them).
pictures: build
	@mkdir -p docs/pictures
	@cp $(BUILD)/pictures/character.png $(BUILD)/pictures/attributes.png $(BUILD)/pictures/panel.png \
	  $(BUILD)/pictures/portraits.png docs/pictures/
	@echo "docs/pictures: redrawn from the demo"

# Installs under PREFIX (default /usr/local), inside DESTDIR when given; the web page with it.
PREFIX ?= /usr/local
install: web
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DRPG_WEB_SITE=$(abspath $(WEB_BUILD))/site >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# A Debian package of the same, in $(BUILD)/package.
package: web
	@cd $(BUILD) && { cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }; } && ls package/*.deb

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Every speed and memory figure of docs/performance.md, measured on this machine.
perf: web
	@JOBS=$(JOBS) bash scripts/perf.sh

# Runs every fuzz target for FUZZ_SECONDS each (default 10).
fuzz: setup
	@bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
