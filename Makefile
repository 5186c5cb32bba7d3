# The front door. Each target first installs the Debian packages that are missing.

PRESET ?= development
JOBS ?= $(shell getconf _NPROCESSORS_ONLN)
BUILD := build/$(PRESET)

.PHONY: build run tour test bench lint format packages clean

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) --parallel $(JOBS) $(if $(ONLY),--target $(ONLY)_tests)

# Opens the application on the stand-in service, with a home folder and a keyring that are thrown away.
# Without a display, it plays the tour instead. make run JOIN=<origin> opens a second person's on that run's service.
ifeq ($(DISPLAY),)
run: tour
else
run: $(BUILD)/build.ninja
	cmake --build $(BUILD) --parallel $(JOBS) --target vendarilo vendarilo-standin-service vendarilo-standin-live vendarilo-engine
	@scripts/run $(BUILD)/bin
endif

# Two people use everything, on screens of their own. It prints each step and leaves pictures in screenshots/.
tour: $(BUILD)/build.ninja
	cmake --build $(BUILD) --parallel $(JOBS) --target tour_tests
	@$(BUILD)/bin/tour_tests --gtest_brief=1

# make test ONLY=<label> runs one folder's tests; PRESET=address or PRESET=thread runs the core's under a sanitizer.
test: build
	ctest --test-dir $(BUILD) --parallel $(JOBS) --output-on-failure --no-tests=error $(if $(ONLY),-L '^$(ONLY)$$')

# Prints one line a figure; make bench ONLY=<name> measures one.
bench: build/bench/build.ninja
	@cmake --build build/bench --parallel $(JOBS) --target $(if $(ONLY),figure-$(ONLY),figures) >&2
	@bench/run build/bench/bin $(ONLY)

lint: build/lint/build.ninja
	JOBS=$(JOBS) scripts/lint

format: packages
	scripts/sources | xargs clang-format-19 -i

build/%/build.ninja: CMakePresets.json | packages
	cmake --preset $*

packages:
	@scripts/install-packages

clean:
	rm -rf build
