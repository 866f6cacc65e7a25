# make run   installs what is missing, builds the program and opens the window (under Xvfb without
#            a display)
# make test  installs what is missing, builds everything and runs every test offscreen
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# More CMake options for the build folder, e.g. CMAKE_FLAGS=-DKELO_WERROR=ON (what CI uses).
CMAKE_FLAGS ?=

.PHONY: all deps configure build program run test screenshots clean

all: build

deps:
	@bash scripts/install-deps.sh

# Runs every time (a second or two once configured), so CMAKE_FLAGS reach an existing folder.
configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program and the modules it opens, without the tests, the probe and the benchmarks: an edit
# relinks one executable instead of a hundred.
program: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kelo

run: program
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD_DIR)/kelo; \
	else \
		echo "No display: starting under Xvfb"; \
		xvfb-run -a -s "-screen 0 1600x1000x24" $(BUILD_DIR)/kelo; \
	fi

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

screenshots: program
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/kelo --screenshots $(BUILD_DIR)/screenshots

clean:
	rm -rf $(BUILD_DIR)
