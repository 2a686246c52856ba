#!/usr/bin/env sh
# Runs the probe ($1) once on the empty input, keeping what it leaves in $2: it must
# fail, and fail on its sanitizer report.
mkdir -p "$2"
out=$("$1" -runs=1 -artifact_prefix="$2/" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -ne 0 ] || { echo "the run went on after undefined behaviour"; exit 1; }
printf '%s\n' "$out" | grep -q 'runtime error: signed integer overflow'
