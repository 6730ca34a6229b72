"""The game as a child process driven through its control channel (docs/automation.md)."""

import json
import os
import subprocess

# Engine key codes (README): the remote's keys as the desktop keyboard sends them.
BACK = 6
LEFT, RIGHT, UP, DOWN = 26, 27, 28, 29
OK = 164


class ChannelError(RuntimeError):
    pass


class Game:
    """One quorvex process; every call is one command and its answer."""

    def __init__(self, binary, data, seed=None, assets=None, record=None, log=None, extra=(), window=False):
        # With a window the game paces itself at 60 frames a second, so a person can watch.
        args = [binary] + ([] if window else ["--headless"]) + ["--control", "--data", data]
        if seed is not None:
            args += ["--seed", str(seed)]
        if assets:
            args += ["--assets", assets]
        if record:
            args += ["--record", record]
        if log:
            args += ["--log", log]
        args += list(extra)
        self._log = open(os.devnull, "w")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._log, text=True, bufsize=1)
        self.frame = 0
        self.ended = False

    def _ask(self, cmd):
        try:
            self.proc.stdin.write(json.dumps(cmd) + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError as e:
            raise ChannelError("the game has gone (exit %s)" % self.proc.poll()) from e
        line = self.proc.stdout.readline()
        if not line:
            raise ChannelError("the game has gone (exit %s)" % self.proc.wait())
        answer = json.loads(line)
        if not answer.get("ok"):
            raise ChannelError("refused %s: %s" % (cmd, answer.get("error")))
        self.frame = answer.get("frame", self.frame)
        if answer.get("ended"):
            self.ended = True
        return answer

    def step(self, frames=1):
        self._ask({"cmd": "step", "frames": int(frames)})
        return not self.ended

    def key_down(self, code):
        self._ask({"cmd": "key-down", "code": code})

    def key_up(self, code):
        self._ask({"cmd": "key-up", "code": code})

    def press(self, code, settle=2):
        """A remote key press: screens act on the release."""
        self.key_down(code)
        self.step(1)
        self.key_up(code)
        self.step(settle)

    def state(self):
        return self._ask({"cmd": "dump"})["state"]

    def rss_kib(self):
        """Resident memory of the game process (Linux)."""
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return -1

    def close(self):
        if self.proc.poll() is None:
            try:
                self._ask({"cmd": "quit"})
            except (ChannelError, ValueError):
                pass
            try:
                self.proc.stdin.close()
            except OSError:
                pass
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._log.close()
        return self.proc.returncode
