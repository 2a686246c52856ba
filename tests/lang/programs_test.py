"""Runs every program of tests/lang/programs with build/host/vesk and compares its
output (stdout, then stderr) with the .out file beside it. NAME.vesk runs as
`vesk run NAME.vesk one two`; NAME.cmd holds other command lines (first line: the
subcommand and its words; for eval, the second line is the source). Programs whose
name starts with err_ must fail with exit status 1, all others must succeed."""
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent / "programs"
VESK = pathlib.Path(os.environ.get("VESK_BUILD", "build/host")).resolve() / "vesk"
UPDATE = os.environ.get("VESK_UPDATE_EXPECTED") == "1"


def command(case: pathlib.Path):
    if case.suffix == ".vesk":
        return [str(VESK), "run", case.name, "one", "two"]
    lines = case.read_text(encoding="utf-8").split("\n")
    words = lines[0].split()
    if words[0] == "eval":
        return [str(VESK), "eval", lines[1]]
    return [str(VESK)] + words


def main():
    if not VESK.exists():
        print(f"missing {VESK}: build first (bash scripts/build.sh)")
        return 1
    cases = sorted(list(HERE.glob("*.vesk")) + list(HERE.glob("*.cmd")))
    failures = 0
    for case in cases:
        r = subprocess.run(command(case), cwd=HERE, capture_output=True, timeout=60)
        got = r.stdout.decode("utf-8", "replace") + r.stderr.decode("utf-8", "replace")
        expected_path = case.with_suffix(".out")
        want_status = 1 if case.stem.startswith("err_") else 0
        if UPDATE:
            expected_path.write_text(got, encoding="utf-8")
        expected = expected_path.read_text(encoding="utf-8") if expected_path.exists() else None
        if got != expected or r.returncode != want_status:
            failures += 1
            print(f"FAIL {case.name}: status {r.returncode} (want {want_status})")
            print("--- got\n" + got + "--- expected\n" + str(expected))
    print(f"{len(cases) - failures}/{len(cases)} programs as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
