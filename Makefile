# Set-up, build, demo and tests on a fresh Debian machine.
#   make demo   installs what is missing, builds, runs the programs on the bundled samples
#   make test   installs what is missing, builds, runs every test
#   make install PREFIX=P   builds, then installs the programs, their data and manual pages into P
#   make web    builds KOVRA's web page into out/web with emscripten (open it through a local
#               server: python3 -m http.server -d out/web, then http://localhost:8000/)
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OUT ?= out
CMAKE_FLAGS ?=
WEB_BUILD ?= build-web
PREFIX ?= /usr/local

DEB_PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libpng-dev \
               xvfb xauth xdotool imagemagick \
               libeccodes-dev libeccodes-tools libnetcdf-dev netcdf-bin libkissfft-dev \
               emscripten chromium
# Commands the web page's test runs, with the Debian packages that give them when they are not
# on the PATH already (another installation of node serves as well).
DEB_COMMANDS = node:nodejs npm:npm

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build demo test bench install clean web

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	for c in $(DEB_COMMANDS); do \
	  command -v $${c%%:*} >/dev/null 2>&1 || missing="$$missing $${c#*:}"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] || command -v sudo >/dev/null 2>&1; then \
	    echo "Installing Debian packages:$$missing"; \
	    $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing (run as root or with sudo to install them)"; exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@sh tools/demo.sh $(BUILD) $(OUT)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	@sh tools/bench.sh $(BUILD)

# The page's build keeps emscripten's cache of system libraries (made by the first build, which
# takes a while) in its own folder: the system's cache is not writable by a user. Debian's
# emscripten runs its JavaScript tools with node, which finds Debian's acorn in /usr/share/nodejs.
web: deps
	mkdir -p $(WEB_BUILD)/emscripten-cache
	export EM_CACHE="$(abspath $(WEB_BUILD))/emscripten-cache" EM_FROZEN_CACHE= \
	  NODE_PATH="$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs"; \
	emcmake cmake -S . -B $(WEB_BUILD) -DWEB_PAGE=ON -DCMAKE_BUILD_TYPE=Release \
	  -DWEB_OUTPUT_DIR="$(abspath $(OUT))/web" && \
	cmake --build $(WEB_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(OUT) $(WEB_BUILD)
