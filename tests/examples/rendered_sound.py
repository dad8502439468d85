#!/usr/bin/python3
"""Runs an example and checks that every audio file it reports as rendered holds sound.

    rendered_sound.py COMMAND [ARG...]

The examples print one line per file they rendered, "Rendered: PATH (SECONDS s)". The example
must end well and report at least one file; each must be a WAV file with frames, not all of them
silent, as long as the example says. Exit status 0 when all of that holds, else 1.
"""

import re
import subprocess
import sys
import wave

RENDERED = re.compile(r"^Rendered: (.+) \((\d+\.\d+) s\)$")
# The example prints the length to a hundredth of a second.
LENGTH_TOLERANCE = 0.006


def problems_of(path, seconds):
    try:
        with wave.open(path, "rb") as audio:
            frames, rate, width = audio.getnframes(), audio.getframerate(), audio.getsampwidth()
            samples = audio.readframes(frames)
    except (OSError, EOFError, wave.Error) as error:
        return [f"cannot be read as WAV: {error}"]
    problems = []
    # 8-bit WAV is unsigned: its silence is 0x80.
    silence = (b"\x80" if width == 1 else b"\x00") * len(samples)
    if frames == 0:
        problems.append("holds no frames")
    elif samples == silence:
        problems.append("holds only silence")
    if abs(frames / rate - seconds) > LENGTH_TOLERANCE:
        problems.append(f"lasts {frames / rate:.3f} s, not the {seconds:.2f} s reported")
    return problems


def main(command):
    run = subprocess.run(command, stdout=subprocess.PIPE, text=True)
    sys.stdout.write(run.stdout)
    if run.returncode != 0:
        print(f"the example failed with status {run.returncode}", file=sys.stderr)
        return 1
    reported = [m.groups() for m in map(RENDERED.match, run.stdout.splitlines()) if m]
    if not reported:
        print("the example reports no rendered file", file=sys.stderr)
        return 1
    failed = False
    for path, seconds in reported:
        for problem in problems_of(path, float(seconds)):
            print(f"{path}: {problem}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
