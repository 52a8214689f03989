# The two commands: `make run` and `make test`. Both set up what is missing first.
.PHONY: setup build run test bench clean

# `make run` sets up and builds only the program and the auth stand-in; the suites' tools and
# targets come with `make test` (or `make bench`).
setup:
	@scripts/setup.sh test

build:
	@scripts/setup.sh run
	@scripts/build.sh run

run:
	@scripts/setup.sh run
	@scripts/run.sh

test: setup
	@scripts/test.sh

bench: setup
	@bench/run-all.sh

clean:
	rm -rf build dist-desktop
