# The two commands: `make run` and `make test`. Both set up what is missing first.
.PHONY: setup build run test bench clean

setup:
	@scripts/setup.sh

build: setup
	@scripts/build.sh run

run: setup
	@scripts/run.sh

test: setup
	@scripts/test.sh

bench: setup
	@bench/run-all.sh

clean:
	rm -rf build dist-desktop
