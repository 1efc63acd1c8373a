#!/usr/bin/python3
"""Runs the README's commands as a newcomer would, from the clone's folder after a build.

Every command line of the README's ```sh blocks that runs a program of the build
(build/default/...) runs here, in the README's order, in a folder of its own where `build`
leads to the real build, with data and configuration folders of its own, so nothing of the
user's is read or written. Lines joined by a backslash are one command; comments are left out;
pipes and redirections are the shell's. Each must end with status 0, but for `reload` and
`configurations`, which may say that no live host runs (69). The live host's commands
(`quellin-host run` and `window`) run until they show the widget (`entryShown`,
`windowDrawn`), then get SIGTERM and must stop with status 0; `window` runs only on a display
of the test's own (--own-display: the X display it was started on is its own), never on the
desktop of whoever runs the tests. A path below /tmp/ is taken below the test's own folder
instead, the one change made to what the README shows.

    run-readme-commands.py README BUILD_DIR [--own-display]
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time

BUILD_PREFIX = "build/default/"
HOST = BUILD_PREFIX + "quellin-host"
# Statuses a command may end with besides 0, by the words that make it: the tool's documented
# "no widget host serves the widget center".
ALSO_FINE = {("quellin-snapshot", "reload"): {69}, ("quellin-snapshot", "configurations"): {69}}
HOST_SHOWN = {"run": "entryShown", "window": "windowDrawn"}
HOST_WAIT_SECONDS = 30


def without_comment(line):
    """The line up to a `#` that starts a shell comment (outside quotes, after a blank)."""
    quote = None
    for i, c in enumerate(line):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "#" and (i == 0 or line[i - 1].isspace()):
            return line[:i].rstrip()
    return line.rstrip()


def readme_commands(readme):
    commands = []
    for block in re.findall(r"^```sh\n(.*?)^```", readme, re.M | re.S):
        lines = [without_comment(line) for line in block.splitlines()]
        joined, current = [], ""
        for line in lines:
            if line.endswith("\\"):
                current += line[:-1].rstrip() + " "
                continue
            joined.append((current + line.strip()).strip())
            current = ""
        commands += [c for c in joined if c.startswith(BUILD_PREFIX)]
    return commands


def words_of(command):
    return command.split()


def run_host(command, environment, folder, own_display):
    words = words_of(command)
    mode = words[1]
    if mode == "window" and not own_display:
        return None, "skipped: no display of the test's own for the window"
    process = subprocess.Popen(
        ["bash", "-c", "exec " + command], cwd=folder, env=environment,
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    shown = False
    deadline = time.monotonic() + HOST_WAIT_SECONDS
    for line in process.stdout:
        if '"event":"%s"' % HOST_SHOWN[mode] in line:
            shown = True
            break
        if time.monotonic() > deadline:
            break
    process.send_signal(signal.SIGTERM)
    try:
        _, errors = process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        _, errors = process.communicate()
    if not shown:
        return False, "never told %s; status %s: %s" % (HOST_SHOWN[mode], process.returncode,
                                                      errors)
    if process.returncode != 0:
        return False, "status %d after SIGTERM: %s" % (process.returncode, errors)
    return True, ""


def run_command(command, environment, folder):
    words = words_of(command)
    program = os.path.basename(words[0])
    fine = {0} | ALSO_FINE.get((program, words[1] if len(words) > 1 else ""), set())
    try:
        done = subprocess.run(["bash", "-c", command], cwd=folder, env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=120)
    except subprocess.TimeoutExpired:
        return False, "still running after 120 seconds"
    if done.returncode not in fine:
        return False, "status %d: %s" % (done.returncode, done.stderr.strip())
    return True, ""


def main():
    readme_path, build_dir = sys.argv[1], os.path.abspath(sys.argv[2])
    own_display = "--own-display" in sys.argv[3:]
    with open(readme_path, encoding="utf-8") as readme:
        commands = readme_commands(readme.read())
    if not commands:
        print("FAIL: no command of the build found in " + readme_path)
        return 1
    failures = 0
    with tempfile.TemporaryDirectory(prefix="quellin-readme-") as folder:
        # The clone's folder as the README's commands see it: build/default is the build.
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(build_dir, os.path.join(folder, "build", "default"))
        os.makedirs(os.path.join(folder, "tmp"))
        environment = dict(os.environ)
        environment["XDG_DATA_HOME"] = os.path.join(folder, "data")
        environment["XDG_CONFIG_HOME"] = os.path.join(folder, "config")
        # X alone: a Wayland desktop of the user's would take the window otherwise.
        environment.pop("WAYLAND_DISPLAY", None)
        if not own_display:
            environment.pop("DISPLAY", None)
        for command in commands:
            ran = command.replace("/tmp/", folder + "/tmp/")
            if ran.startswith(HOST + " "):
                passed, why = run_host(ran, environment, folder, own_display)
            else:
                passed, why = run_command(ran, environment, folder)
            if passed is None:
                print("%s\n    %s" % (command, why))
            elif passed:
                print("%s\n    ran" % command)
            else:
                failures += 1
                print("FAIL %s\n    %s" % (command, why))
    if failures:
        print("%d of the README's commands failed" % failures)
        return 1
    print("the README's commands ran")
    return 0


if __name__ == "__main__":
    sys.exit(main())
