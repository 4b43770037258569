# Entry points; each does its own set-up (packages, configure, build).
.PHONY: test bench run clean
test:
	scripts/test.sh
bench:
	scripts/bench.sh
# make run: the program on the example; make run FILE=path/to/document.kv3: on that file
run:
	scripts/run.sh "$(FILE)"
clean:
	rm -rf build build-asan build-fuzz build-bench
