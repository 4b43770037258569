# Entry points; each does its own set-up (packages, configure, build).
.PHONY: test bench clean
test:
	scripts/test.sh
bench:
	scripts/bench.sh
clean:
	rm -rf build build-asan build-fuzz build-bench
