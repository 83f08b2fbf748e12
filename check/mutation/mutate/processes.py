"""Child processes of a run, and its output."""

import os
import signal
import subprocess
import threading


class Processes:
    """Child processes of the run, each in its own process group, so that an
    interrupt or a timeout stops exactly what this run started."""

    def __init__(self):
        self.lock = threading.Lock()
        self.live = set()
        self.stopping = False

    def call(self, cmd, timeout=None, env=None, cwd=None, log=None):
        """Runs cmd; returns (returncode or None on timeout, output)."""
        if self.stopping:
            raise KeyboardInterrupt
        p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             env=env, cwd=cwd, start_new_session=True, errors="replace")
        with self.lock:
            self.live.add(p)
        try:
            out, _ = p.communicate(timeout=timeout)
            code = p.returncode
        except subprocess.TimeoutExpired:
            self.kill(p)
            out, _ = p.communicate()
            code = None
        finally:
            with self.lock:
                self.live.discard(p)
        if log:
            with open(log, "a", encoding="utf-8") as f:
                f.write("$ %s\n%s\n" % (" ".join(cmd), out))
        if self.stopping:
            raise KeyboardInterrupt
        return code, out

    @staticmethod
    def kill(p):
        """Kills p's process group and every descendant of p: CTest starts
        each test in a group of its own."""
        victims = {p.pid}
        try:
            parents = {}
            for entry in os.listdir("/proc"):
                if entry.isdigit():
                    try:
                        with open("/proc/%s/stat" % entry) as f:
                            fields = f.read().rsplit(")", 1)[1].split()
                        parents.setdefault(int(fields[1]), []).append(int(entry))
                    except (OSError, IndexError, ValueError):
                        pass
            todo = [p.pid]
            while todo:
                for child in parents.get(todo.pop(), []):
                    if child not in victims:
                        victims.add(child)
                        todo.append(child)
        except OSError:
            pass
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        for pid in victims:
            try:
                os.kill(pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass

    def stop_all(self):
        self.stopping = True
        with self.lock:
            for p in list(self.live):
                self.kill(p)


PROCS = Processes()


def say(*parts):
    print(*parts, flush=True)
