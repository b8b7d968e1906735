#!/usr/bin/env bash
# Builds the release tree the installation and package tests share, the way
# `make build` does (optimised, no sanitizers, no tests), with warnings as
# errors as in the sanitizer build.
# Usage: release_tree.sh SOURCE_DIR RELEASE_DIR
source "$(dirname "$0")/common.sh"
run_make -C "$1" build RELEASE_DIR="$2" MAVIK_WERROR=ON
