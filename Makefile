# Set-up, build, demo and tests on a fresh Debian machine.
#   make demo   installs what is missing, builds, runs the programs on the bundled samples
#   make test   installs what is missing, builds, runs every test
#   make install PREFIX=P   builds, then installs the programs, their data and manual pages into P
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
OUT ?= out
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

DEB_PACKAGES = cmake g++ make pkg-config libgtest-dev libbenchmark-dev libsdl2-dev libpng-dev \
               xvfb xauth xdotool imagemagick \
               libeccodes-dev libeccodes-tools libnetcdf-dev netcdf-bin libkissfft-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build demo test bench install clean

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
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

clean:
	rm -rf $(BUILD) $(OUT)
